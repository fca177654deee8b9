#include "globaldata.h"
#include "nonecode.h"

#include "data/enhtable.h"
#include "data/field.h"
#include "data/greekfold.h"
#include "data/vareloerror.h"

#include <QStandardPaths>
#include <memory>

namespace varelo {

namespace {

// Every data file of the program, in the order the back-up, file maintenance,
// the file check and the attachments address them.
TTableRegistry BuildRegistry() {
    return {{
        {QStringLiteral("ACCTRNTB.DB"), QStringLiteral("Είδη Κινήσεων "), {}},
        {QStringLiteral("BANKS.DB"), QStringLiteral("Τράπεζες "), {}},
        {QStringLiteral("BANKS1.DB"), QStringLiteral("Λογαριασμοί Τραπεζών "), {}},
        {QStringLiteral("CASHTRN.DB"), QStringLiteral("Κινήσεις Ταμείου "), {}},
        {QStringLiteral("CHKS.DB"), QStringLiteral("Αξιόγραφα "), {}},
        {QStringLiteral("CHKTRN.DB"), QStringLiteral("Κινήσεις Αξιογράφων "), {}},
        {QStringLiteral("COMPANIS.DB"), QStringLiteral("Εταιρίες "), {}},
        {QStringLiteral("COUNTERS.DB"), QStringLiteral("Μετρητές "), {}},
        {QStringLiteral("CSTCNTR.DB"), QStringLiteral("Κέντρα Κόστους "), QStringLiteral("ID")},
        {QStringLiteral("FUSERS.DB"), QStringLiteral("Χρήστες "), {}},
        {QStringLiteral("PARTNERS.DB"), QStringLiteral("Συνεταίροι "), {}},
        {QStringLiteral("PAYWAY.DB"), QStringLiteral("Τρόποι Πληρωμής "), {}},
        {QStringLiteral("PERSONS.DB"), QStringLiteral("Καρτέλλες/Πρόσωπα "), {}},
        {QStringLiteral("PRJS.DB"), QStringLiteral("Εργα "), QStringLiteral("ID")},
        {QStringLiteral("PRMHLP.DB"), QStringLiteral("Παράμετροι Βοηθητικό "), {}},
        {QStringLiteral("PRMS.DB"), QStringLiteral("Παράμετροι "), {}},
        {QStringLiteral("PRSCAT.DB"), QStringLiteral("Κατηγορίες Προσώπων "), {}},
        {QStringLiteral("PRSTRN.DB"), QStringLiteral("Κινήσεις Προσώπων "), QStringLiteral("Trn_Id")},
        {QStringLiteral("SYSTEMS.DB"), QStringLiteral("Υποσυστήματα "), {}},
        {QStringLiteral("VATACC.DB"), QStringLiteral("Κωδικοί ΦΠΑ "), {}},
        {QStringLiteral("K_ENTYP.DB"), QStringLiteral("Κωδικοί Εντύπων "), {}},
        {QStringLiteral("FRIGHTS.DB"), QStringLiteral("Δικαιώματα Χρηστών "), {}},
        {QStringLiteral("BANKS1TRN.DB"), QStringLiteral("Κινήσεις Τραπεζών "), {}},
        {QStringLiteral("INV.DB"), QStringLiteral("Δελτία αποστολής "), QStringLiteral("InvId")},
        {QStringLiteral("MATERIALS.DB"), QStringLiteral("Υλικά "), {}},
        {QStringLiteral("MATERIALSREL.DB"), QStringLiteral("Κινήσεις Υλικών "), {}},
        {QStringLiteral("MINCONSTRCOST.DB"), QStringLiteral("Ελαχιστό κόστος Κατασκευής "), {}},
        {QStringLiteral("EMPLOYEECOST.DB"), QStringLiteral("Οικονομικά στοιχεία Εργαζομένων "), {}},
        {QStringLiteral("EMPLOYEETRANS.DB"), QStringLiteral("Ημερήσιες κινήσεις Εργαζομένων "), {}},
        {QStringLiteral("PAYMENT.DB"), QStringLiteral("Μισθοδοσία Εργαζομένων "), QStringLiteral("Id")},
        {QStringLiteral("MACHINE.DB"), QStringLiteral("Μηχανήματα "), QStringLiteral("Id")},
        {QStringLiteral("MACHINECOST.DB"), QStringLiteral("Οικονομικά στοιχεία Μηχανημάτων "), {}},
        {QStringLiteral("MACHINETRANS.DB"), QStringLiteral("Ημερήσιες κινήσεις Μηχανημάτων "), {}},
        {QStringLiteral("MACHINEPAYMENT.DB"), QStringLiteral("Μισθοδοσία Μηχανημάτων "),
         QStringLiteral("Id")},
        {QStringLiteral("IKAWAGE.DB"), QStringLiteral("Πίνακας Αποδοχών ΙΚΑ "), QStringLiteral("WageId")},
        {QStringLiteral("IKAWAGEDET.DB"), QStringLiteral("Αποδοχές ΙΚΑ κατά ειδικότητα "),
         QStringLiteral("Id")},
        {QStringLiteral("APD.DB"), QStringLiteral("Αναλυτικές Περιοδικές Δηλώσεις "), QStringLiteral("Id")},
        {QStringLiteral("PIECEWORK.DB"), QStringLiteral("Φατούρα "), QStringLiteral("Id")},
        {QStringLiteral("PIECEWORKPERSON.DB"), QStringLiteral("Υπεργολάβοι φατούρας "), QStringLiteral("Id")},
        {QStringLiteral("PIECEWORKCOST.DB"), QStringLiteral("Οικονομικά στοιχεία φατούρας "),
         QStringLiteral("Id")},
        {QStringLiteral("PIECEWORKTRANS.DB"),
         QStringLiteral("Αναλυτικές Κινήσεις Συνεργείων - Φατούρας "),
         {}},
        {QStringLiteral("PIECEWORKPAYMENT.DB"), QStringLiteral("Μισθοδοσία Συνεργείων - Φατούρας "),
         QStringLiteral("Id")},
        {QStringLiteral("FATTACHMENT.DB"), QStringLiteral("Συνημμένα Αρχεία"), QStringLiteral("Id")},
        {QStringLiteral("FAUTOINC.DB"), QStringLiteral("Αρίθμηση εγγραφών "), {}},
    }};
}

TGlobalData* g_global = nullptr;
std::unique_ptr<TGlobalData> g_default; // made on demand when nobody set one

} // namespace

// The constructor sets the program's own separators, which the formatting functions read through
// Global().
TGlobalData::TGlobalData() : m_registry(BuildRegistry()) {
    // The program's own conventions, whatever the system locale says.
    m_formats.dateSeparator = QLatin1Char('/');
    m_formats.timeSeparator = QLatin1Char(':');
    m_formats.decimalSeparator = QLatin1Char(',');
    m_formats.shortDateFormat = QStringLiteral("dd/mm/yyyy");
}

QString TGlobalData::SettingsFileName() const {
    // The program folder is read-only once installed, so the file lives in the
    // user's configuration folder. A negative id shows its 32-bit pattern.
    const QString name = QStringLiteral("%1.INI").arg(quint32(Session->userId), 8, 16, QLatin1Char('0')).toUpper();
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QLatin1Char('/') + name;
}

bool TGlobalData::CheckTaxNumber(const QString& text) {
    // Only eight or nine characters pass the length test. An eight-character number is read with a
    // leading zero, so it gets the same nine-digit check.
    if (text.size() < 8 || text.size() > 9) return false;
    const QString number = text.size() == 8 ? QLatin1Char('0') + text : text;
    auto digit = [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : -1;
    };
    int sum = 0;
    for (int i = 0; i < 8; ++i) {
        const int d = digit(number[i]);
        if (d < 0) return false;
        // Example "123456783": the weighted sum is 256+256+192+128+80+48+28+16 = 1004. 1004 % 11 =
        // 3 and 3 % 10 = 3, which matches the last digit.
        sum += d << (8 - i); // weights 256, 128, ..., 2
    }
    const int check = sum % 11 % 10; // a remainder of 10 counts as 0
    // A non-digit in the last place gives -1, which never equals a check from 0 to 9.
    return digit(number[8]) == check;
}

void TGlobalData::CheckProjectCode(TEnhTable* projects, const TField* codeField) {
    const QString code = codeField->AsString().trimmed();
    // Switching the index to Cd is left in place afterwards, and the cursor ends on the code's row
    // when one was found.
    projects->SetIndexFieldNames(QStringLiteral("Cd"));
    // Folders have no code of their own: only a project (FLAGS other than 1)
    // makes a code valid, and an empty code never is.
    if (!code.isEmpty() && projects->FindKey({code})) {
        const TField* cd = projects->FieldByName(QStringLiteral("Cd"));
        const TField* flags = projects->FindField(QStringLiteral("FLAGS"));
        // Every row with the same code, compared with EqualFolded, is tried in turn. The first one
        // with no FLAGS field, a null FLAGS or FLAGS other than 1 makes the code valid.
        for (; !projects->Eof() && EqualFolded(cd->AsString().trimmed(), code); projects->Next()) {
            if (!flags || flags->IsNull() || flags->AsInteger() != 1) return;
        }
        // Only rows with FLAGS 1 matched, so the cursor goes back to the first match before the
        // code is judged by the NoneCode test.
        projects->FindKey({code});
    }
    // NoneCode passes even when no project carries it; every other unmatched code, the empty one
    // included, raises a VareloError.
    if (code == NoneCode) return;
    throw VareloError(QStringLiteral("Λάθος Κωδικός Εργου"));
}

void TGlobalData::SetSixDecimalFormat(TField* field) {
    // At least two and up to six decimals, with thousands: 1234.5 shows as "1.234,50" and
    // 0.1234567 as "0,123457".
    field->SetDisplayFormat(QStringLiteral("0.00####,"));
    field->SetEditFormat(QStringLiteral("0.00####"));
}

void TGlobalData::SetThreeDecimalFormat(TField* field) {
    // Example: 2.5 shows as "2,50" and 2.12345 as "2,123"; the third decimal shows only when
    // significant.
    field->SetDisplayFormat(QStringLiteral("0.00#,"));
    field->SetEditFormat(QStringLiteral("0.00#"));
}

void TGlobalData::UseInvariantFormats(TFormatSettings& saved) {
    // The current settings go into the caller's object, and RestoreFormats brings them back. The
    // thousands separator follows the decimal one, so it becomes "," here.
    saved = m_formats;
    m_formats.dateSeparator = QLatin1Char('/');
    m_formats.timeSeparator = QLatin1Char(':');
    m_formats.decimalSeparator = QLatin1Char('.');
    m_formats.shortDateFormat = QStringLiteral("yyyy/mm/dd");
}

void TGlobalData::RestoreFormats(const TFormatSettings& saved) {
    m_formats = saved;
}

TGlobalData& Global() {
    if (!g_global) {
        // When nothing was installed, a default object is made on the first call and kept;
        // SetGlobal(nullptr) falls back to it.
        if (!g_default) g_default = std::make_unique<TGlobalData>();
        g_global = g_default.get();
    }
    return *g_global;
}

void SetGlobal(TGlobalData* data) {
    // The pointer is only stored: the object passed in must outlive its use through Global().
    g_global = data;
}

} // namespace varelo
