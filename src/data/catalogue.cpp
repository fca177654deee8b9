// The definitions of the program's tables, one entry per table.
#include "tabledef.h"

namespace varelo {

namespace {

using T = TFieldType;

TFieldDef F(const char* name, TFieldType type, int size = 0, bool required = false, const char* label = nullptr)
{
    return TFieldDef{QString::fromUtf8(name), type, size, required,
                     label ? QString::fromUtf8(label) : QString()};
}

TIndexDef I(const char* name, const char* fields, bool descending = false, bool unique = false)
{
    return TIndexDef{QString::fromUtf8(name), QString::fromUtf8(fields).split(QLatin1Char(';')), descending,
                     unique};
}

QStringList K(const char* fields) { return QString::fromUtf8(fields).split(QLatin1Char(';')); }

} // namespace

TCatalogue::TCatalogue()
{
    // Record numbering: the last number handed out per table.
    Add({QStringLiteral("FAUTOINC"),
         {F("TABLENAME", T::String, 32, true), F("AUTOINC", T::Integer)},
         K("TABLENAME"),
         {},
         {}});

    // Legacy counter of documents, kept up to date on exit.
    Add({QStringLiteral("COUNTERS"), {F("TableName", T::String, 32, true), F("aa", T::Integer)}, K("TableName"), {}, {}});

    Add({QStringLiteral("COMPANIS"),
         {F("CD", T::Integer, 0, true, "Κωδικός"), F("DESCR", T::String, 40, false, "Περιγραφή "),
          F("IN_DATE", T::Date, 0, false, "Ημερομηνία~Εισαγωγής")},
         K("CD"),
         {I("IDesc", "DESCR")},
         {}});

    Add({QStringLiteral("PRMS"),
         {F("COMPANY_CD", T::Integer, 0, true), F("CD", T::String, 6, true), F("Dscr", T::String, 80, false, "Περιγραφή"),
          F("PrmVal", T::String, 40, false, "Τιμή"), F("IN_DATE", T::Date)},
         K("COMPANY_CD;CD"),
         {},
         {}});

    Add({QStringLiteral("FUSERS"),
         {F("UsrId", T::AutoInc, 0, false, "Αριθμός"), F("UsrLogName", T::String, 10, true, "Κωδικός"),
          F("UsrName", T::String, 30, false, "Ονοματεπώνυμο"), F("UsrPassword", T::String, 128),
          F("UsrSupervisor", T::Boolean, 0, false, "Supervisor")},
         K("UsrId"),
         {I("IUsrLogName", "UsrLogName", false, true)},
         {}});

    Add({QStringLiteral("FRIGHTS"),
         {F("UsrId", T::Integer, 0, true), F("RegId", T::Integer, 0, true, "Εργασίες που εκτελεί ο χρήστης")},
         K("UsrId;RegId"),
         {},
         {}});

    Add({QStringLiteral("ACCTRNTB"),
         {F("CD", T::String, 3, true, "Κωδικός"), F("DESCR", T::String, 30, true, "Περιγραφή"),
          F("SubSys", T::String, 6, true), F("GRP_ACC", T::String, 3), F("Prs", T::SmallInt),
          F("Prj", T::SmallInt), F("Partner", T::SmallInt), F("Cash", T::SmallInt), F("Banks", T::Integer),
          F("CHECK", T::SmallInt), F("OldSts", T::SmallInt), F("NewSts", T::SmallInt), F("Paid", T::String, 1),
          F("AntiLog", T::SmallInt), F("ConsignmentCollection", T::Boolean), F("IN_DATE", T::Date)},
         K("CD"),
         {I("IDesc", "DESCR")},
         {}});
}

} // namespace varelo
