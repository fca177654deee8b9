// The definitions of the program's tables, one entry per table: first the 44
// data files of the table registry in registry order, then the reference
// tables that come with the data files.
#include "tabledef.h"

namespace varelo {

namespace {

using T = TFieldType;

// Builds one field definition from UTF-8 literals, decoding the Greek labels with
// QString::fromUtf8. A null label becomes an empty QString. Size stays 0 for every non-string
// field below, and required defaults to false, so a field that only needs a label must still pass
// 0 and false before it, as in F("Amnt", T::Float, 0, false, "Ποσό").
TFieldDef F(const char* name, TFieldType type, int size = 0, bool required = false, const char* label = nullptr)
{
    // The brace order has to follow TFieldDef's members: name, type, size, required, label.
    return TFieldDef{QString::fromUtf8(name), type, size, required,
                     label ? QString::fromUtf8(label) : QString()};
}

// The field list is split on ';', so "Company_cd;Trn_Dt" gives two columns in that order. The
// descending flag covers the whole index, as in EMPLOYEETRANS's IDate on "ContractId;Date" with
// Desc.
TIndexDef I(const char* name, const char* fields, bool descending = false, bool unique = false)
{
    // The brace order has to follow TIndexDef's members: name, fields, descending, unique.
    return TIndexDef{QString::fromUtf8(name), QString::fromUtf8(fields).split(QLatin1Char(';')), descending,
                     unique};
}

// Primary key columns are split on ';' like index fields, so PRSTRN's "COMPANY_CD;Trn_Id;FrmId" is
// a three-column key. TCachedTable::LoadLinked orders its rows by these columns. FAUTOINC's key
// TABLENAME is the unique column that the ON CONFLICT (TABLENAME) in
// TStandardAutoIncrement::NextValue depends on.
QStringList K(const char* fields) { return QString::fromUtf8(fields).split(QLatin1Char(';')); }

constexpr bool Req = true;
// Passed as the third argument of I, as the descending flag.
constexpr bool Desc = true;
// Passed as the fourth argument of I, so descending must be given first as false, as in FUSERS's
// IUsrLogName and PERSONS's IId.
constexpr bool Unique = true;

} // namespace

// Each Add takes the table name, its fields, its primary key, its indexes and a last element that
// names the field numbered from the counter table. That last element is empty where nothing is
// numbered, including the tables whose key is T::AutoInc, such as CASHTRN and FUSERS. Entries are
// found by name through Instance().Get, as TCachedTable::SetTableName and
// TStandardAutoIncrement::Prepare do. Prepare creates FAUTOINC from its entry here when the table
// is missing, so that entry's TABLENAME and AUTOINC columns must keep the names that NextValue's
// statement uses.
TCatalogue::TCatalogue()
{
    // Transaction types: which window offers a type and on which side of which ledger it falls.
    Add({QStringLiteral("ACCTRNTB"),
         {F("CD", T::String, 3, Req, "Κωδικός"), F("DESCR", T::String, 30, Req, "Περιγραφή"),
          F("SubSys", T::String, 6, Req, "Υποσύστημα"),
          F("GRP_ACC", T::String, 3, false, "Κατηγορία Προσώπου"),
          F("Prs", T::SmallInt, 0, false, "Επίδραση σε Πρόσωπο"),
          F("Prj", T::SmallInt, 0, false, "Επίδραση σε Εργο"),
          F("Partner", T::SmallInt, 0, false, "Επίδραση σε Συνεταίρο"),
          F("Cash", T::SmallInt, 0, false, "Επίδραση σε Ταμείο"),
          F("Banks", T::Integer, 0, false, "Επίδραση σε Τράπεζα"),
          F("CHECK", T::SmallInt, 0, false, "Γραμμάτιο ή Επιταγή"),
          F("OldSts", T::SmallInt, 0, false, "Παρούσα Κατάσταση"),
          F("NewSts", T::SmallInt, 0, false, "Νέα Κατάσταση"),
          F("Paid", T::String, 1, false, "Εισπρακτέο Πληρωτέο"),
          F("AntiLog", T::SmallInt, 0, false, "Ενδειξη Αντιλογισμού"),
          F("ConsignmentCollection", T::Boolean, 0, false, "Συγκέντρωση Δελτίων Αποστολής"),
          F("IN_DATE", T::Date)},
         K("CD"),
         {I("IDesc", "DESCR")},
         {}});

    // The user's banks, with their branch code in the bank directory.
    Add({QStringLiteral("BANKS"),
         {F("CD", T::String, 3, Req), F("DESCR", T::String, 30, Req, "Τράπεζα"), F("HEBIC", T::String, 8),
          F("IN_DATE", T::Date)},
         K("CD"),
         {},
         {}});

    // Accounts of a bank.
    Add({QStringLiteral("BANKS1"),
         {F("Bank_Cd", T::String, 3), F("Cd", T::String, 2), F("Account", T::String, 14),
          F("DESCR", T::String, 30), F("IBAN", T::String, 30), F("IN_DATE", T::Date)},
         K("Bank_Cd;Cd"),
         {},
         {}});

    // Money that moved: cash, securities and their old movements.
    // Cash book; the rows that settle a payment carry its Trn_Id.
    Add({QStringLiteral("CASHTRN"),
         {F("Id", T::AutoInc), F("FrmId", T::SmallInt),
          F("Company_cd", T::Integer, 0, false, "Κωδικός~Εταιρείας"), F("Trn_Id", T::Integer),
          F("In_Date", T::Date, 0, false, "Ημ/νία Εισαγωγής"),
          F("Trn_Dt", T::Date, 0, false, "Ημ/νία Kίνησης"), F("Trn_Cd", T::String, 3, Req, "Κωδικός~Κίνησης"),
          F("Db_Cr", T::Integer), F("Prs_Cd", T::String, 6, false, "Κωδικός~ Προσώπου"),
          F("Partn_Cd", T::String, 6, false, "Κωδικός~Συνεταίρου"), F("Amnt", T::Float, 0, false, "~Ποσό"),
          F("Notes", T::Memo, 0, false, "Σημειώσεις"), F("IsEuroCash", T::String, 4, false, "Ευρώ~Δραχ")},
         K("Id"),
         {I("ICoDate", "Company_cd;Trn_Dt"), I("IDate", "Trn_Dt"),
          I("ICoPartDate", "Company_cd;Partn_Cd;Trn_Dt"), I("ICoTrnId", "Company_cd;Trn_Id")},
         {}});

    // Cheques, promissory notes and bank deposits that settle payments.
    Add({QStringLiteral("CHKS"),
         {F("Id", T::Integer),
          F("Company_cd", T::Integer),
          F("Trn_Id", T::Integer),
          F("Kind", T::String, 1, false, "Γραμμάτιο~Επιταγή"),
          F("Aa", T::String, 12, false, "Αριθμός"),
          F("Trn_cd", T::String, 3),
          F("Trn_Dt", T::Date),
          F("Paid", T::String, 1, false, "Πληρωτέο~Εισπρακτέο"),
          F("Prs_cd", T::String, 6),
          F("Partn_Cd", T::String, 6),
          F("Status", T::SmallInt, 0, false, "Κατάσταση"),
          F("Db_Cr", T::SmallInt),
          F("Accept", T::String, 40, false, "Αποδέκτης"),
          F("Amnt", T::Float, 0, false, "Ποσό"),
          F("Bank_Cd", T::String, 3),
          F("BankAccCd", T::String, 2),
          F("In_date", T::Date, 0, false, "Ημ/νία~ Εισαγωγής"),
          F("Pay_date", T::Date, 0, false, "Ημερομηνία Πληρωμής"),
          F("Place", T::String, 15, false, "Τόπος"),
          F("IsEuroChek", T::String, 4, false, "Ευρώ~Δραχ"),
          F("IBAN", T::String, 30, false, "IBAN Αποδέκτη")},
         K("Id"),
         {I("ICoPrs", "Company_cd;Prs_cd"), I("ICoStPaid", "Company_cd;Status;Paid"),
          I("ICoTrnId", "Company_cd;Trn_Id"), I("ICoKindAA", "Company_cd;Kind;Aa"),
          I("ICoKindPaidPay", "Company_cd;Kind;Paid;Pay_date"),
          I("ICoPartDate", "Company_cd;Partn_Cd;Trn_Dt")},
         // Numbered from the counter table although the registry names no counter field.
         QStringLiteral("Id")});

    // Cheque movements of earlier versions; only backed up and maintained.
    Add({QStringLiteral("CHKTRN"),
         {F("Gl_Id", T::Integer), F("COMPANY_CD", T::Integer), F("YY", T::Integer)},
         K("Gl_Id;COMPANY_CD;YY"),
         {},
         {}});

    // Companies whose books are kept.
    Add({QStringLiteral("COMPANIS"),
         {F("CD", T::Integer, 0, Req, "Κωδικός"), F("DESCR", T::String, 40, false, "Περιγραφή "),
          F("IN_DATE", T::Date, 0, false, "Ημερομηνία~Εισαγωγής")},
         K("CD"),
         {I("IDesc", "DESCR")},
         {}});

    // Legacy counter of documents, kept up to date on exit.
    Add({QStringLiteral("COUNTERS"),
         {F("TableName", T::String, 32, Req), F("aa", T::Integer)},
         K("TableName"),
         {},
         {}});

    // Cost centres, a tree of folders and cost centres.
    Add({QStringLiteral("CSTCNTR"),
         {F("ID", T::Integer), F("HeadProyp", T::Integer), F("NodeIndex", T::Integer),
          F("Path", T::String, 255), F("FLAGS", T::SmallInt), F("CD", T::String, 6),
          F("DESCR", T::String, 40, Req), F("IN_DATE", T::Date), F("LST_TRANS_DATE", T::Date)},
         K("ID"),
         {I("IPath", "Path"), I("IHeadNode", "HeadProyp;NodeIndex"), I("IDesc", "DESCR"), I("ICD", "CD")},
         QStringLiteral("ID")});

    // Users of the program.
    Add({QStringLiteral("FUSERS"),
         {F("UsrId", T::AutoInc, 0, false, "Αριθμός"), F("UsrLogName", T::String, 10, Req, "Κωδικός"),
          F("UsrName", T::String, 30, false, "Ονοματεπώνυμο"), F("UsrPassword", T::String, 128),
          F("UsrSupervisor", T::Boolean, 0, false, "Supervisor")},
         K("UsrId"),
         {I("IUsrLogName", "UsrLogName", false, Unique)},
         {}});

    // Partners (shareholders) whose contributions and withdrawals go through the cash book.
    Add({QStringLiteral("PARTNERS"),
         {F("Company_Cd", T::Integer), F("CD", T::String, 6, Req),
          F("Name", T::String, 30, Req, "Επώνυμο-Ονομα"), F("AFM", T::String, 10), F("DOY", T::String, 10),
          F("Grp", T::Integer, 0, false, "Ομαδοποίηση"), F("IN_DATE", T::Date)},
         K("Company_Cd;CD"),
         {I("IAfm", "AFM"), I("ICd", "CD"), I("IName", "Name")},
         {}});

    // Payment ways, offered in the documents for reference.
    Add({QStringLiteral("PAYWAY"),
         {F("Cd", T::String, 3, Req), F("DESCR", T::String, 30, Req),
          F("Days", T::Integer, 0, false, "Ημέρες"), F("IN_DATE", T::Date)},
         K("Cd"),
         {I("IDesc", "DESCR")},
         {}});

    // Persons: customers, suppliers, employees and piece-work crews. Id is the
    // key the labour and payroll tables use, so it must never repeat.
    Add({QStringLiteral("PERSONS"),
         {F("Id", T::Integer),
          F("CD", T::String, 6, Req, "Κωδικός"),
          F("FIRM", T::String, 30, Req, "Επωνυμία"),
          F("AFM", T::String, 10, false, "Α.Φ.Μ."),
          F("DOY", T::String, 30, false, "Δ.Ο.Υ."),
          F("CAT_CD", T::String, 3),
          F("TypeCd", T::SmallInt),
          F("RESP", T::String, 30, false, "Υπευθύνος επαφών"),
          F("DEL_ADDR", T::String, 30),
          F("STR", T::String, 30),
          F("StrNo", T::String, 10),
          F("City", T::String, 30),
          F("ZIP_CD", T::String, 5),
          F("Tel1", T::String, 10),
          F("Tel2", T::String, 10),
          F("FAX", T::String, 10),
          F("email", T::String, 120),
          F("Comments", T::Memo, 0, false, "Σχόλια"),
          F("IN_DATE", T::Date),
          F("Active", T::Boolean, 0, false, "Είναι Ενεργός"),
          F("Responsible", T::Boolean, 0, false, "Είναι Υπεύθυνος συνεργείου"),
          F("AMika", T::String, 10, false, "Αριθμός Μητρώου Ασφαλισμένου"),
          F("AME", T::String, 10, false, "Αριθμός Μητρώου Εργοδότη"),
          F("amka", T::String, 15, false, "ΑΜΚΑ"),
          F("IkaSurname", T::String, 30),
          F("IkaName", T::String, 30),
          F("FathName", T::String, 20),
          F("MothName", T::String, 20),
          F("DateBirth", T::Date),
          F("MaritalStatus", T::Integer),
          F("Period3", T::Integer),
          F("Speciality", T::String, 10)},
         K("CD"),
         {I("IAfm", "AFM"), I("ITyp", "TypeCd"), I("IFirm", "FIRM"), I("IId", "Id", false, Unique)},
         // Numbered from the counter table although the registry names no counter field.
         QStringLiteral("Id")});

    // Projects (works), a tree of folders and projects.
    Add({QStringLiteral("PRJS"),
         {F("ID", T::Integer), F("HeadProyp", T::Integer), F("NodeIndex", T::Integer),
          F("Path", T::String, 255), F("FLAGS", T::SmallInt), F("CD", T::String, 6),
          F("DESCR", T::String, 40, Req), F("IN_DATE", T::Date),
          F("LST_TRANS_DATE", T::Date, 0, false, "Ημερομηνία Τελευταίας Κίνησης"),
          F("Address", T::String, 50), F("AddrNo", T::String, 10), F("Zip", T::String, 5),
          F("City", T::String, 30), F("IKA", T::String, 3),
          F("AMOE", T::String, 10, false, "Αριθμός Μητρώου Οικοδομοτεχνικού Εργου (ΑΜΟΕ)"),
          F("EmployerId", T::Integer)},
         K("ID"),
         {I("ICD", "CD"), I("IDesc", "DESCR"), I("IHeadNode", "HeadProyp;NodeIndex"), I("IPath", "Path")},
         QStringLiteral("ID")});

    // Value lists of the transaction types and the expense types, by category.
    Add({QStringLiteral("PRMHLP"),
         {F("Id", T::AutoInc), F("Category", T::String, 1), F("CD", T::String, 6), F("Dscr", T::String, 30),
          F("IN_DATE", T::Date)},
         K("Id"),
         {},
         {}});

    // Parameters of the application (negative company) and of each company.
    Add({QStringLiteral("PRMS"),
         {F("COMPANY_CD", T::Integer, 0, Req), F("CD", T::String, 6, Req),
          F("Dscr", T::String, 80, false, "Περιγραφή"), F("PrmVal", T::String, 40, false, "Τιμή"),
          F("IN_DATE", T::Date)},
         K("COMPANY_CD;CD"),
         {},
         {}});

    // Person categories with their role flags.
    Add({QStringLiteral("PRSCAT"),
         {F("CD", T::String, 3, Req), F("DESCR", T::String, 30, Req),
          F("Customer", T::Boolean, 0, false, "Πελάτης"), F("Suplier", T::Boolean, 0, false, "Προμηθευτής"),
          F("Partner", T::Boolean), F("Worker", T::Boolean, 0, false, "Υπάλληλος ή Εργάτης"),
          F("PieceWorker", T::Boolean, 0, false, "Φατουρατζής - Συνεργείο"), F("IN_DATE", T::Date)},
         K("CD"),
         {I("IDesc", "DESCR")},
         {}});

    // Documents: invoices, receipts, payments and material documents of every company.
    Add({QStringLiteral("PRSTRN"),
         {F("COMPANY_CD", T::Integer),
          F("Trn_Id", T::Integer),
          F("FrmId", T::SmallInt),
          F("Rsn_Cd", T::SmallInt),
          F("Prs_CD", T::String, 6, Req, "Κωδικός Προσώπου"),
          F("IN_DATE", T::Date),
          F("TRN_CD", T::String, 3, Req, "Κωδικός Κίνησης"),
          F("Db_Cr", T::SmallInt),
          F("CstCntr_Cd", T::String, 15, Req, "Κέντρο Κόστους"),
          F("Usr_Cd", T::Integer),
          F("AMNT", T::Float, 0, Req, "Αξία προ ΦΠΑ"),
          F("Prj_cd", T::String, 6, Req, "Κωδικός Εργου"),
          F("Trn_Dt", T::Date, 0, Req, "Ημερομηνία"),
          F("WorkDays", T::Float, 0, false, "Ημ. Εργασίας"),
          F("INV_CD", T::String, 3),
          F("INV_SER", T::String, 3, false, "Σειρά"),
          F("INV_AA", T::Integer, 0, false, "Αριθμός"),
          F("Vat_perc", T::String, 2, Req, "Συντελεστής ΦΠΑ"),
          F("Vat_amnt", T::Float, 0, false, "Ποσό ΦΠΑ"),
          F("Pay_Cd", T::Integer),
          F("Pay_Date", T::Date),
          F("Comment", T::Memo, 0, false, "Σχόλια"),
          F("IsEuroPrs", T::String, 4),
          F("EkkoCd", T::String, 6, false, "Πίνακας ΕΚΚΟ"),
          F("ExpencesType", T::Integer, 0, false, "Τύπος δαπάνης"),
          F("ConvertedTo", T::Integer),
          F("PARAKRATHSH", T::Float, 0, false, "Παρακράτηση")},
         K("COMPANY_CD;Trn_Id;FrmId"),
         {I("ITrn_Id", "Trn_Id"), I("IExpen", "ExpencesType"), I("IEkko", "EkkoCd"),
          I("ICoPrjDate", "COMPANY_CD;Prj_cd;Trn_Dt"), I("ITrn", "TRN_CD"),
          I("ICoPrsDateTrn", "COMPANY_CD;Prs_CD;Trn_Dt;TRN_CD"),
          I("ICoCostDate", "COMPANY_CD;CstCntr_Cd;Trn_Dt"), I("IDate", "Trn_Dt"),
          I("IInv", "Prs_CD;INV_SER;INV_AA")},
         QStringLiteral("Trn_Id")});

    // Reference code tables.
    // Subsystems: the entry windows a transaction type can belong to.
    Add({QStringLiteral("SYSTEMS"),
         {F("CD", T::String, 6), F("DESCR", T::String, 30), F("IN_DATE", T::Date)},
         K("CD"),
         {},
         {}});

    // VAT codes with their percentage.
    Add({QStringLiteral("VATACC"),
         {F("CD", T::String, 2, Req), F("DESCR", T::String, 30, Req), F("Perc", T::Float),
          F("IN_DATE", T::Date)},
         K("CD"),
         {I("IDesc", "DESCR")},
         {}});

    // Form codes: the kind of paper document.
    Add({QStringLiteral("K_ENTYP"),
         {F("CD", T::String, 3, Req), F("DESCR", T::String, 40, Req), F("IN_DATE", T::Date)},
         K("CD"),
         {I("IDesc", "DESCR")},
         {}});

    // Rights of the users who are no supervisors.
    Add({QStringLiteral("FRIGHTS"),
         {F("UsrId", T::Integer, 0, Req), F("RegId", T::Integer, 0, Req, "Εργασίες που εκτελεί ο χρήστης")},
         K("UsrId;RegId"),
         {},
         {}});

    // Bank account movements, by hand or from paid securities.
    Add({QStringLiteral("BANKS1TRN"),
         {F("Id", T::Integer), F("Company_cd", T::Integer, 0, false, "Κωδικός Εταιρείας"),
          F("Trn_Id", T::Integer), F("In_Date", T::Date, 0, false, "Ημ/νία Εισαγωγής"),
          F("Trn_Dt", T::Date, 0, false, "Ημ/νία Kίνησης"), F("Trn_Cd", T::String, 3, Req, "Κωδικός Κίνησης"),
          F("Db_Cr", T::Integer), F("Prs_Cd", T::String, 6, false, "Πρόσωπο"),
          F("Partn_Cd", T::String, 6, false, "Κωδικός Συνεταίρου"), F("Amnt", T::Float, 0, false, "Ποσό"),
          F("Banks_Cd", T::String, 3, Req, "Τράπεζα"),
          F("Banks1_Cd", T::String, 2, Req, "Κωδικός Λογαριασμού"), F("CanUpdate", T::Boolean),
          F("Notes", T::Memo, 0, false, "Σημειώσεις")},
         K("Id"),
         {I("ICoTrnId", "Company_cd;Trn_Id"), I("ICoPartDate", "Company_cd;Partn_Cd;Trn_Dt")},
         // Numbered from the counter table although the registry names no counter field.
         QStringLiteral("Id")});

    // Materials and the lines of material documents.
    // Material lines of the documents and delivery notes.
    Add({QStringLiteral("INV"),
         {F("TrnId", T::Integer), F("InvId", T::Integer),
          F("MaterCode", T::String, 20, false, "Κωδικός Υλικού"),
          F("MaterDescr", T::String, 50, false, "Περιγραφή Υλικού"),
          F("VatCategory", T::String, 2, false, "Κατηγορία~ΦΠΑ"),
          F("VatPercent", T::Float, 0, false, "Ποσοστό~ΦΠΑ"), F("Quantity", T::Float, 0, false, "Ποσότητα"),
          F("UnitPrice", T::Float, 0, false, "Τιμή~Μονάδος"), F("IsDiscountPerc", T::Boolean),
          F("DiscountPerc", T::Float, 0, false, "Ποσοστιαία Εκπτωση"),
          F("DiscountValue", T::Float, 0, false, "Εκπτωση"), F("NetValue", T::Float, 0, false, "Καθαρή~Αξία"),
          F("VatValue", T::Float, 0, false, "Αξία~ΦΠΑ"), F("Total", T::Float, 0, false, "Συνολική Αξία")},
         K("TrnId;InvId"),
         {I("IMaterInvTrn", "MaterCode;InvId;TrnId")},
         QStringLiteral("InvId")});

    // The company's catalogue of materials.
    Add({QStringLiteral("MATERIALS"),
         {F("MaterialCode", T::String, 20, Req, "Κωδικός"),
          F("MaterialDescription", T::String, 80, Req, "Περιγραφή"),
          F("LibCode3", T::String, 3, false, "Βιβλιοθήκη"),
          F("ArtCode", T::String, 20, false, "Κωδικός~άρθρου"),
          F("MesCode", T::String, 6, false, "Μονάδα~μέτρησης"),
          F("DateInserted", T::Date, 0, Req, "Ημερομηνία~εισαγωγής"),
          F("MaterialNotes", T::Memo, 0, false, "Σημειώσεις")},
         K("MaterialCode"),
         {},
         {}});

    // Suppliers' own codes of the materials.
    Add({QStringLiteral("MATERIALSREL"),
         {F("MaterialCode", T::String, 20), F("CD", T::String, 6, Req, "Προμηθευτής"),
          F("SupCode", T::String, 20, Req, "Κωδικός Προμηθευτή")},
         K("MaterialCode;CD;SupCode"),
         {I("ICdSupCode", "CD;SupCode")},
         {}});

    // Categories of the minimum construction cost.
    Add({QStringLiteral("MINCONSTRCOST"),
         {F("CD", T::String, 6, Req, "Κωδικός"), F("DESCR", T::String, 64, Req, "Περιγραφή"),
          F("IN_DATE", T::Date, 0, false, "Ημερομηνία Εισαγωγής"),
          F("PrintPriority", T::Integer, 0, false, "Σειρά~Εκτύπωσης"), F("LST_TRANS_DATE", T::Date)},
         K("CD"),
         {I("IPrintPriority", "PrintPriority")},
         {}});

    // Labour: employees, machines and piece-work crews, their daily work and payroll.
    // Cost rates of an employee from a date on.
    Add({QStringLiteral("EMPLOYEECOST"),
         {F("EmployeeId", T::Integer, 0, Req), F("OperativeDate", T::Date, 0, Req, "Ημερομηνία~ισχύος"),
          F("Salary", T::Float, 0, false, "Καθαρός~Μισθός"),
          F("Wage", T::Float, 0, false, "Καθαρό~Ημερομίσθιο"),
          F("Overtime", T::Float, 0, false, "Αμοιβή~Υπερωρίας"), F("Ika", T::Float, 0, false, "ΙΚΑ")},
         K("EmployeeId;OperativeDate"),
         {},
         {}});

    // Employees' daily work on the projects.
    Add({QStringLiteral("EMPLOYEETRANS"),
         {F("ContractId", T::Integer, 0, Req, "Εργολαβία"), F("Date", T::Date, 0, Req, "Ημερομηνία"),
          F("DateEos", T::Date, 0, false, "Εως~Ημερομηνία"),
          F("EmployeeId", T::Integer, 0, Req, "Εργαζόμενος"),
          F("ResponsibleId", T::Integer, 0, Req, "Υπεύθυνος"), F("Wage", T::Float, 0, false, "Ημερομίσθιο"),
          F("Salary", T::Float, 0, false, "Μισθός"), F("Overtime", T::Float, 0, false, "Υπερωρία"),
          F("Ika", T::Float, 0, false, "ΙΚΑ"), F("DayFactor", T::Float, 0, Req, "Συντελεστής Ημέρας"),
          F("OvertimeHours1", T::Float, 0, false, "Ωρες~Υπερωρίας"),
          F("WagePay", T::Float, 0, false, "Αμοιβή καθαρή~ημερομισθίου"),
          F("OvertimePay", T::Float, 0, false, "Αμοιβή~Υπερωριών"),
          F("TotalPay", T::Float, 0, false, "Συνολική αμοιβή~ημέρας"),
          F("IkaCost", T::Float, 0, false, "ΙΚΑ ημέρας"),
          F("SalaryCost", T::Float, 0, false, "Αμοιβή μισθού~ανά ημέρα"),
          F("TotalCost", T::Float, 0, false, "Συνολικό κόστος~ημέρας")},
         K("ContractId;Date;EmployeeId;ResponsibleId"),
         {I("IEmpDateContr", "EmployeeId;Date;ContractId"), I("IDate", "ContractId;Date", Desc),
          // Whether a person is the responsible of any day's work.
          I("IResponsible", "ResponsibleId")},
         {}});

    // Employees' payroll records.
    Add({QStringLiteral("PAYMENT"),
         {F("Id", T::Integer), F("EmployeeId", T::Integer, 0, false, "Εργαζόμενος"),
          F("Date", T::Date, 0, false, "Ημερομηνία"),
          F("PaymentType", T::Integer, 0, false, "Τύπος~Πληρωμής"),
          F("Due", T::Float, 0, false, "Νέο οφειλόμενο ποσό"), F("Paid", T::Float, 0, false, "Πληρωτέο"),
          F("Balance", T::Float, 0, false, "Προηγούμενο~υπόλοιπο"),
          F("Comments", T::Memo, 0, false, "Σχόλια"), F("TrnId", T::Integer)},
         K("Id"),
         {I("IDateEmployeeId", "Date;EmployeeId", Desc), I("IEmployeeDate", "EmployeeId;Date")},
         QStringLiteral("Id")});

    // Machines and the person their pay goes to.
    Add({QStringLiteral("MACHINE"),
         {F("Id", T::Integer), F("Name", T::String, 40, Req, "Τύπος"),
          F("Active", T::Boolean, 0, Req, "Ενεργό"), F("Comments", T::Memo, 0, false, "Παρατηρήσεις"),
          F("PrsCd", T::String, 6, false, "Πρόσωπο μισθοδοσίας")},
         K("Id"),
         {I("IName", "Name")},
         QStringLiteral("Id")});

    // Cost rates of a machine from a date on.
    Add({QStringLiteral("MACHINECOST"),
         {F("MachineId", T::Integer, 0, Req), F("OperativeDate", T::Date, 0, Req, "Ημερομηνία ισχύος"),
          F("Wage", T::Float, 0, Req, "Αμοιβή ημέρας"), F("Overtime", T::Float, 0, Req, "Αμοιβή ώρας"),
          F("Itinerary", T::Float, 0, Req, "Δρομολόγιο")},
         K("MachineId;OperativeDate"),
         {},
         {}});

    // Machines' daily work on the projects.
    Add({QStringLiteral("MACHINETRANS"),
         {F("ContractId", T::Integer, 0, Req, "Εργολαβία"), F("Date", T::Date, 0, Req, "Ημερομηνία"),
          F("DateEos", T::Date, 0, false, "Εως~Ημερομηνία"), F("MachineId", T::Integer, 0, Req, "Μηχάνημα"),
          F("ResponsibleId", T::Integer, 0, Req, "Υπεύθυνος"),
          F("WageFactor", T::Float, 0, Req, "Συντελεστής~Ημέρας"),
          F("Wage", T::Float, 0, Req, "Αμοιβή~Ημέρας"), F("WageCost", T::Float, 0, Req, "Κόστος~Ημέρας"),
          F("OvertimeHours1", T::Float, 0, false, "Ωρες~Υπερωρίας"),
          F("Overtime", T::Float, 0, Req, "Αμοιβή~Ωρας"),
          F("OvertimeCost", T::Float, 0, false, "Κόστος~Υπερωρίας"),
          F("ItinenaryCount", T::Integer, 0, false, "Πλήθος~Δρομολογίων"),
          F("Itinenary", T::Float, 0, Req, "Αμοιβή Δρομολογίου"),
          F("ItinenaryCost", T::Float, 0, false, "Κόστος Δρομολογίου")},
         K("ContractId;Date;MachineId;ResponsibleId"),
         {I("IMachDateContr", "MachineId;Date;ContractId"), I("IDate", "ContractId;Date", Desc)},
         {}});

    // Machines' payroll records.
    Add({QStringLiteral("MACHINEPAYMENT"),
         {F("Id", T::Integer), F("MachineId", T::Integer, 0, false, "Μηχάνημα"),
          F("Date", T::Date, 0, false, "Ημερομηνία"), F("PaymentType", T::Integer),
          F("Due", T::Float, 0, false, "Νέο οφειλόμενο ποσό"), F("Paid", T::Float, 0, false, "Πληρωτέο"),
          F("Balance", T::Float, 0, false, "Προηγούμενο υπόλοιπο"),
          F("Comments", T::Memo, 0, false, "Σχόλια"), F("TrnId", T::Integer)},
         K("Id"),
         {I("IDateMachine", "Date;MachineId", Desc), I("IMachineDate", "MachineId;Date")},
         QStringLiteral("Id")});

    // Insurance wage tables: one header per date of entry into force.
    Add({QStringLiteral("IKAWAGE"),
         {F("WageId", T::Integer), F("Date", T::Date, 0, Req, "Ημερομηνία ισχύος"),
          F("EmployerCharge", T::Float, 0, Req, "Εισφορά Εργοδότη"),
          F("EmployeeCharge", T::Float, 0, Req, "Εισφορά Ασφαλισμένου")},
         K("WageId"),
         {I("IDate", "Date")},
         QStringLiteral("WageId")});

    // Daily wages of a wage table per trade, three-year periods and marital status.
    Add({QStringLiteral("IKAWAGEDET"),
         {F("WageId", T::Integer), F("Id", T::Integer), F("Speciality", T::String, 10, Req, "Ειδικότητα"),
          F("Period3", T::Integer, 0, Req, "Τριετίες"),
          F("MaritalStatus", T::Integer, 0, Req, "Οικογενειακή Κατάσταση"),
          F("Wage", T::Float, 0, Req, "Αποδοχές")},
         K("WageId;Id"),
         {I("IWage", "WageId;Speciality;Period3;MaritalStatus")},
         QStringLiteral("Id")});

    // Rows of the periodic insurance declarations.
    Add({QStringLiteral("APD"),
         {F("Id", T::Integer),
          F("Year", T::Integer, 0, Req, "Ετος"),
          F("Month", T::Integer, 0, Req, "Μήνας"),
          F("EmployeeId", T::Integer, 0, Req, "Εργαζόμενος"),
          F("MaritalStatus", T::Integer, 0, Req, "Οικογενειακή Κατάσταση"),
          F("Period3", T::Integer, 0, Req, "Τριετίες"),
          F("Speciality", T::Integer, 0, false, "Ειδικότητα"),
          F("DateFrom", T::Date, 0, Req, "Από~Ημερομηνία"),
          F("DateTo", T::Date, 0, Req, "Εως~Ημερομηνία"),
          F("SubContractor", T::Integer, 0, false, "Υπεύθυνος"),
          F("PrjId", T::Integer, 0, Req, "Εργο"),
          F("ConstructionPhase", T::Integer, 0, false, "Κατασκ/κή~Φάση"),
          F("WorkDays", T::Float, 0, false, "Ημέρες-Ωρες~Απασχόλησης"),
          F("ApprovedWorkDays", T::Float, 0, false, "Δηλωμ. Ημέρ.~Απασχόλησης"),
          F("Sundays", T::Float, 0, false, "Κυριακές"),
          F("WageType", T::Integer, 0, false, "Τύπος~Αποδοχών"),
          F("Wage", T::Float, 0, false, "Ημερομίσθιο"),
          F("Salary", T::Float, 0, false, "Αποδοχές"),
          F("EmployerChargePerc", T::Float, 0, false, "Εισφορές~Εργοδότη %"),
          F("EmployerCharge", T::Float, 0, false, "Εισφορές~Εργοδότη"),
          F("EmployeeChargePerc", T::Float, 0, false, "Εισφορές~Ασφαλισμένου %"),
          F("EmployeeCharge", T::Float, 0, false, "Εισφορές~Ασφαλισμένου"),
          F("TotalCharge", T::Float, 0, false, "Συνολικές Εισφορές"),
          F("IsUserRec", T::Boolean, 0, Req, "Εγγραφή Χρήστη"),
          F("IkaCode", T::String, 4, false, "Υπ/μα ΙΚΑ~εκτέλεσης έργου"),
          F("SpecialCaseSecurity", T::String, 2, false, "Ειδ. περιπτώσεις~ασφάλισης"),
          F("ApologDays", T::Integer, 0, false, "Ημέρες~Απολογιστικών")},
         K("Id"),
         {I("IdxDate", "Year;Month;PrjId;EmployeeId;WageType;SubContractor")},
         QStringLiteral("Id")});

    // Piece-work items with their unit of measure.
    Add({QStringLiteral("PIECEWORK"),
         {F("Id", T::Integer), F("Name", T::String, 40, Req, "Ονομασία"),
          F("MesCode", T::String, 6, Req, "Μονάδα Μέτρησης")},
         K("Id"),
         {I("IName", "Name")},
         QStringLiteral("Id")});

    // Subcontractors assigned to a piece-work item.
    Add({QStringLiteral("PIECEWORKPERSON"),
         {F("Id", T::Integer), F("PWId", T::Integer, 0, Req),
          F("PrsId", T::Integer, 0, false, "Υπεργολάβος")},
         K("Id"),
         {I("IPwIdPrsId", "PWId;PrsId")},
         QStringLiteral("Id")});

    // Dated unit prices of an assignment.
    Add({QStringLiteral("PIECEWORKCOST"),
         {F("Id", T::Integer), F("PwPId", T::Integer, 0, Req), F("Date", T::Date, 0, Req, "Ημερομηνία"),
          F("Quantity", T::Float, 0, Req, "Ποσότητα"), F("Price", T::Float, 0, Req, "Τιμή μονάδας"),
          F("Comments", T::Memo, 0, false, "Σχόλια")},
         K("Id"),
         {I("IDate", "PwPId;Date")},
         QStringLiteral("Id")});

    // Piece-work done on the projects.
    Add({QStringLiteral("PIECEWORKTRANS"),
         {F("ContractId", T::Integer, 0, Req, "Εργολαβία"), F("Date", T::Date, 0, Req, "Ημερομηνία"),
          F("PieceWorkId", T::Integer, 0, Req, "Φατούρα"), F("PrsId", T::Integer, 0, false, "Υπεργολάβος"),
          F("DateEos", T::Date, 0, false, "Εως~ημερομηνία"), F("Quantity", T::Float, 0, Req, "Ποσότητα"),
          F("UnitPrice", T::Float, 0, Req, "Τιμή~μονάδας"), F("Cost", T::Float, 0, Req, "Αξία")},
         K("ContractId;Date;PieceWorkId;PrsId"),
         {I("IDate", "ContractId;Date", Desc), I("IPieceWorkId", "PieceWorkId"),
          I("IPrsDateContr", "PrsId;Date;ContractId")},
         {}});

    // Piece-work crews' payroll records.
    Add({QStringLiteral("PIECEWORKPAYMENT"),
         {F("Id", T::Integer), F("PrsId", T::Integer, 0, false, "Υπεργολάβος"),
          F("Date", T::Date, 0, false, "Ημερομηνία"),
          F("PaymentType", T::Integer, 0, false, "Τύπος Πληρωμής"),
          F("Due", T::Float, 0, false, "Νέο οφειλόμενο ποσό"), F("Paid", T::Float, 0, false, "Πληρωτέο"),
          F("Balance", T::Float, 0, false, "Προηγούμενο υπόλοιπο"),
          F("Comments", T::Memo, 0, false, "Σχόλια"), F("TrnId", T::Integer)},
         K("Id"),
         {I("IDatePrsId", "Date;PrsId"), I("IPrsIdDate", "PrsId;Date")},
         QStringLiteral("Id")});

    // Files attached to records of other tables (the files stay where they are).
    Add({QStringLiteral("FATTACHMENT"),
         {F("Id", T::Integer), F("MasterTableName", T::String, 32), F("MasterId", T::String, 64),
          F("InsertDate", T::Date, 0, false, "Ημερομηνία~Εισαγωγής"),
          F("FilePath", T::String, 255, false, "Αρχείο"),
          F("FileName", T::String, 64, false, "Ονομα αρχείου"),
          F("FileExt", T::String, 8, false, "Τύπος~αρχείου"), F("Descr", T::String, 255, false, "Περιγραφή")},
         K("Id"),
         {I("IMasterFileExt", "MasterTableName;MasterId;FileExt"),
          I("IMasterFileName", "MasterTableName;MasterId;FileName"),
          I("IMasterInsertdate", "MasterTableName;MasterId;InsertDate")},
         QStringLiteral("Id")});

    // Record numbering: the last number handed out per table.
    Add({QStringLiteral("FAUTOINC"),
         {F("TABLENAME", T::String, 32, Req), F("AUTOINC", T::Integer)},
         K("TABLENAME"),
         {},
         {}});

    // Reference lists delivered with the data files, outside the registry.
    // Tax offices, picked for a person's tax office.
    Add({QStringLiteral("DOY"), {F("Code", T::String, 4), F("Name", T::String, 64)}, K("Code"), {}, {}});

    // Directory of the bank branches of the banks' association.
    Add({QStringLiteral("BanksGR"),
         {F("Bank_HEBIC", T::String, 10), F("Bank_Name", T::String, 100), F("Branch", T::String, 100),
          F("Region", T::String, 100), F("Address", T::String, 120), F("Telefon", T::String, 40),
          F("Fax", T::String, 40), F("IN_DATE", T::Date)},
         K("Bank_HEBIC"),
         {},
         {}});

    // Branches of the social-insurance institute.
    Add({QStringLiteral("IKA"),
         {F("Code", T::String, 4), F("Name", T::String, 64)},
         K("Code"),
         {I("IName", "Name")},
         {}});

    // Units of measure of the piece-work items.
    Add({QStringLiteral("FMEASURE"),
         {F("MesCode", T::String, 6), F("MesDescription", T::String, 40)},
         K("MesCode"),
         {},
         {}});
}

} // namespace varelo
