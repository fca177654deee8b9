/*
 * Makes the toolkit's own dialogs show Greek. A fixed table of English-to-Greek pairs is wrapped
 * in a translator that answers by source text alone, and the toolkit's Greek catalogue is loaded
 * from a folder on top of it. InstallGreekTranslations installs the table translator first and the
 * catalogue second. The toolkit searches translators in reverse order of installing, so the
 * catalogue is asked first and the table answers only what the catalogue lacks. Both translators
 * are children of the application object and live as long as it does.
 */
#include "greektexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>

namespace varelo {

namespace {

// The toolkit's English texts of its standard dialogs and their Greek. Looked
// up by text alone: the same word means the same in every dialog, and only the
// toolkit asks (the program's own texts are Greek already).
const char* const Texts[][2] = {
    // Buttons of message boxes and button rows.
    {"OK", "Εντάξει"},
    {"Cancel", "Άκυρο"},
    {"Close", "Κλείσιμο"},
    {"Apply", "Εφαρμογή"},
    {"Help", "Βοήθεια"},
    {"Discard", "Απόρριψη"},
    {"Reset", "Επαναφορά"},
    {"Restore Defaults", "Επαναφορά προεπιλογών"},
    {"Abort", "Διακοπή"},
    {"Retry", "Επανάληψη"},
    {"Ignore", "Παράβλεψη"},
    {"&Yes", "&Ναι"},
    {"&No", "Ό&χι"},
    {"Yes to &All", "Ναι σε ό&λα"},
    {"N&o to All", "Όχι σε όλ&α"},
    {"Save", "Αποθήκευση"},
    {"Save All", "Αποθήκευση όλων"},
    {"Open", "Άνοιγμα"},
    {"Show Details...", "Εμφάνιση λεπτομερειών..."},
    {"Hide Details...", "Απόκρυψη λεπτομερειών..."},
    // The file dialog.
    {"Look in:", "Αναζήτηση σε:"},
    {"File &name:", "Ό&νομα αρχείου:"},
    {"Files of type:", "Αρχεία τύπου:"},
    {"&Open", "Ά&νοιγμα"},
    {"&Save", "Αποθή&κευση"},
    {"&Choose", "&Επιλογή"},
    {"Back", "Πίσω"},
    {"Forward", "Εμπρός"},
    {"Parent Directory", "Γονικός φάκελος"},
    {"Create New Folder", "Νέος φάκελος"},
    {"List View", "Λίστα"},
    {"Detail View", "Λεπτομέρειες"},
    {"&New Folder", "&Νέος φάκελος"},
    {"New Folder", "Νέος φάκελος"},
    {"Directory:", "Φάκελος:"},
    {"All Files (*)", "Όλα τα αρχεία (*)"},
    {"&Delete", "&Διαγραφή"},
    {"&Rename", "&Μετονομασία"},
    {"Show &hidden files", "Εμφάνιση &κρυφών αρχείων"},
    {"Recent Places", "Πρόσφατες θέσεις"},
    {"My Computer", "Ο υπολογιστής μου"},
    {"Computer", "Υπολογιστής"},
    {"Save As", "Αποθήκευση ως"},
    {"Find Directory", "Εύρεση φακέλου"},
    {"Are you sure you want to delete '%1'?", "Να διαγραφεί το '%1';"},
    {"%1 already exists.\nDo you want to replace it?", "Το %1 υπάρχει ήδη.\nΝα αντικατασταθεί;"},
    {"%1\nFile not found.\nPlease verify the correct file name was given.",
     "%1\nΤο αρχείο δεν βρέθηκε.\nΕλέγξτε ότι δόθηκε το σωστό όνομα αρχείου."},
    {"%1\nDirectory not found.\nPlease verify the correct directory name was given.",
     "%1\nΟ φάκελος δεν βρέθηκε.\nΕλέγξτε ότι δόθηκε το σωστό όνομα φακέλου."},
    {"Name", "Όνομα"},
    {"Size", "Μέγεθος"},
    {"Type", "Τύπος"},
    {"Kind", "Είδος"},
    {"Date Modified", "Ημερομηνία τροποποίησης"},
    {"File", "Αρχείο"},
    {"Folder", "Φάκελος"},
    {"Drive", "Μονάδα δίσκου"},
    {"Unknown", "Άγνωστο"},
    // The colour dialog.
    {"Select Color", "Επιλογή χρώματος"},
    {"Hu&e:", "&Απόχρωση:"},
    {"&Sat:", "&Κορεσμός:"},
    {"&Val:", "&Φωτεινότητα:"},
    {"&Red:", "Κ&όκκινο:"},
    {"&Green:", "&Πράσινο:"},
    {"Bl&ue:", "&Μπλε:"},
    {"A&lpha channel:", "Κανάλι ά&λφα:"},
    {"&HTML:", "&HTML:"},
    {"&Basic colors", "&Βασικά χρώματα"},
    {"&Custom colors", "&Δικά σας χρώματα"},
    {"&Add to Custom Colors", "Προσ&θήκη στα δικά σας χρώματα"},
    {"&Pick Screen Color", "&Επιλογή χρώματος από την οθόνη"},
    // The print and page set-up dialogs.
    {"Print", "Εκτύπωση"},
    {"&Print", "&Εκτύπωση"},
    {"&Options >>", "Επι&λογές >>"},
    {"&Options <<", "Επι&λογές <<"},
    {"Print to File (PDF)", "Εκτύπωση σε αρχείο (PDF)"},
    {"Print To File ...", "Εκτύπωση σε αρχείο ..."},
    {"Printer", "Εκτυπωτής"},
    {"&Name:", "Ό&νομα:"},
    {"P&roperties", "Ιδιό&τητες"},
    {"Location:", "Θέση:"},
    {"Type:", "Τύπος:"},
    {"Output &file:", "&Αρχείο εξόδου:"},
    {"Print range", "Σελίδες"},
    {"Print all", "Όλες"},
    {"Pages from", "Σελίδες από"},
    {"to", "έως"},
    {"Current Page", "Τρέχουσα σελίδα"},
    {"Selection", "Επιλογή"},
    {"Copies", "Αντίγραφα"},
    {"Copies:", "Αντίγραφα:"},
    {"Collate", "Με σειρά"},
    {"Reverse", "Αντίστροφα"},
    {"Options", "Επιλογές"},
    {"Color Mode", "Χρώμα"},
    {"Color", "Έγχρωμα"},
    {"Grayscale", "Αποχρώσεις του γκρι"},
    {"Duplex Printing", "Εκτύπωση διπλής όψης"},
    {"None", "Καμία"},
    {"Long side", "Μακριά πλευρά"},
    {"Short side", "Κοντή πλευρά"},
    {"Page Setup", "Διαμόρφωση σελίδας"},
    {"Paper", "Χαρτί"},
    {"Orientation", "Προσανατολισμός"},
    {"Portrait", "Κατακόρυφος"},
    {"Landscape", "Οριζόντιος"},
    {"Page size:", "Μέγεθος σελίδας:"},
    {"Margins", "Περιθώρια"},
    {"Preview", "Προεπισκόπηση"},
    {"Local file", "Τοπικό αρχείο"},
    {"Write PDF file", "Εγγραφή αρχείου PDF"},
    {"Output Settings", "Ρυθμίσεις εξόδου"},
    {"Pages", "Σελίδες"},
    {"Page Set:", "Σύνολο σελίδων:"},
    {"All Pages", "Όλες οι σελίδες"},
    {"Odd Pages", "Μονές σελίδες"},
    {"Even Pages", "Ζυγές σελίδες"},
    {"Double Sided Printing", "Εκτύπωση διπλής όψης"},
    {"Off", "Όχι"},
    {"Long side binding", "Δέσιμο στη μακριά πλευρά"},
    {"Short side binding", "Δέσιμο στην κοντή πλευρά"},
    {"Printer Properties", "Ιδιότητες εκτυπωτή"},
    {"Page", "Σελίδα"},
    {"Advanced", "Για προχωρημένους"},
    {"Job Options", "Επιλογές εργασίας"},
    {"Width:", "Πλάτος:"},
    {"Height:", "Ύψος:"},
    {"Units:", "Μονάδες:"},
    {"Paper source:", "Τροφοδοσία χαρτιού:"},
    {"Reverse landscape", "Αντίστροφα οριζόντιος"},
    {"Reverse portrait", "Αντίστροφα κατακόρυφος"},
    {"Page Layout", "Διάταξη σελίδας"},
    {"Pages per sheet:", "Σελίδες ανά φύλλο:"},
    {"Page order:", "Σειρά σελίδων:"},
    {"Custom", "Προσαρμοσμένο"},
    {"Millimeters (mm)", "Χιλιοστά (mm)"},
    {"Centimeters (cm)", "Εκατοστά (cm)"},
    {"Inches (in)", "Ίντσες (in)"},
    {"Points (pt)", "Στιγμές (pt)"},
    {"Left to Right, Top to Bottom", "Αριστερά προς δεξιά, πάνω προς κάτω"},
    {"Left to Right, Bottom to Top", "Αριστερά προς δεξιά, κάτω προς πάνω"},
    {"Right to Left, Bottom to Top", "Δεξιά προς αριστερά, κάτω προς πάνω"},
    {"Right to Left, Top to Bottom", "Δεξιά προς αριστερά, πάνω προς κάτω"},
    {"Bottom to Top, Left to Right", "Κάτω προς πάνω, αριστερά προς δεξιά"},
    {"Bottom to Top, Right to Left", "Κάτω προς πάνω, δεξιά προς αριστερά"},
    {"Top to Bottom, Left to Right", "Πάνω προς κάτω, αριστερά προς δεξιά"},
    {"Top to Bottom, Right to Left", "Πάνω προς κάτω, δεξιά προς αριστερά"},
    {"Job Control", "Έλεγχος εργασίας"},
    {"Scheduled printing:", "Προγραμματισμένη εκτύπωση:"},
    {"Print Immediately", "Άμεση εκτύπωση"},
    {"Hold Indefinitely", "Αναμονή επ' αόριστον"},
    {"Day (06:00 to 17:59)", "Ημέρα (06:00 έως 17:59)"},
    {"Night (18:00 to 05:59)", "Νύχτα (18:00 έως 05:59)"},
    {"Second Shift (16:00 to 23:59)", "Δεύτερη βάρδια (16:00 έως 23:59)"},
    {"Third Shift (00:00 to 07:59)", "Τρίτη βάρδια (00:00 έως 07:59)"},
    {"Weekend (Saturday to Sunday)", "Σαββατοκύριακο"},
    {"Specific Time", "Συγκεκριμένη ώρα"},
    {"Billing information:", "Στοιχεία χρέωσης:"},
    {"Job priority:", "Προτεραιότητα εργασίας:"},
    {"Banner Pages", "Διαχωριστικές σελίδες"},
    {"Start:", "Αρχή:"},
    {"End:", "Τέλος:"},
    {"Standard", "Τυπική"},
    {"Unclassified", "Χωρίς διαβάθμιση"},
    {"Confidential", "Εμπιστευτική"},
    {"Classified", "Διαβαθμισμένη"},
    {"Secret", "Απόρρητη"},
    {"Top Secret", "Άκρως απόρρητη"},
    {"top margin", "πάνω περιθώριο"},
    {"bottom margin", "κάτω περιθώριο"},
    {"left margin", "αριστερό περιθώριο"},
    {"right margin", "δεξί περιθώριο"},
    // The edit menu of text boxes.
    {"&Undo", "&Αναίρεση"},
    {"&Redo", "Επα&νάληψη"},
    {"Cu&t", "Απο&κοπή"},
    {"&Copy", "Αντι&γραφή"},
    {"&Paste", "Επικό&λληση"},
    {"Delete", "Διαγραφή"},
    {"Select All", "&Επιλογή όλων"},
    {"&Select All", "&Επιλογή όλων"},
};

// A translator with no file behind it: its texts come from the table when it is built and never
// change afterwards.
class TGreekStandardTexts : public QTranslator {
public:
    // The parent owns the translator under the usual QObject rules; InstallGreekTranslations
    // passes the application object.
    explicit TGreekStandardTexts(QObject* parent) : QTranslator(parent)
    {
        // Each pair becomes one hash entry keyed by the exact English text, mnemonic ampersand
        // included, so "&Yes" and "Yes" are different keys. If a key appeared twice, the later
        // pair would replace the earlier one.
        for (const auto& [english, greek] : Texts)
            m_texts.insert(QString::fromUtf8(english), QString::fromUtf8(greek));
    }

    // Context, disambiguation and plural count are ignored, so a text gets the same Greek in every
    // dialog. For "&Yes" the lookup returns "&Ναι". For a text not in the table, such as "Yes",
    // value() returns a null string, which the toolkit takes as no translation. It then goes on to
    // the other translators or keeps the English text.
    QString translate(const char*, const char* sourceText, const char*, int) const override
    {
        // A null sourceText gives a null string instead of being handed to fromUtf8.
        return sourceText ? m_texts.value(QString::fromUtf8(sourceText)) : QString();
    }
    // Nothing is loaded from a file, so the base class would count this translator as empty;
    // returning false marks it as holding texts.
    bool isEmpty() const override { return false; }

private:
    // English source text to Greek, filled once in the constructor and only read afterwards.
    QHash<QString, QString> m_texts;
};

} // namespace

// Returns true only when the catalogue "qtbase_el" loads from folder. On false with an application
// present, the table translator is still installed, so the texts in the table still show in Greek.
bool InstallGreekTranslations(const QString& folder)
{
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is nothing to install the translators into or to own
    // them, so nothing is installed.
    if (!app)
        return false;
    // Installed before the catalogue so that the catalogue, searched first, wins wherever both
    // know a text.
    QCoreApplication::installTranslator(new TGreekStandardTexts(app));
    auto* catalogue = new QTranslator(app);
    // The catalogue is looked up by its base name in folder. A failed load leaves the table
    // translator in place.
    if (!catalogue->load(QStringLiteral("qtbase_el"), folder)) {
        // The catalogue that failed to load is deleted at once, not kept as an unused child of the
        // application until exit.
        delete catalogue;
        return false;
    }
    QCoreApplication::installTranslator(catalogue);
    return true;
}

bool InstallGreekTranslations()
{
    // Uses the translations folder that the toolkit's library information reports.
    return InstallGreekTranslations(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

} // namespace varelo
