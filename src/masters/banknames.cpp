/*
 * Supplies the fixed list of bank names that the bank pick boxes offer. One function builds it and
 * returns it by value, so each caller gets its own list and may change it without affecting the
 * next call.
 */
#include "banknames.h"

namespace varelo {

// Returns 27 entries: index 0 is the empty choice, followed by 26 names. Only 25 of those names
// are distinct, because the 13th and 26th are the same text, so a name should not be mapped back
// to a single position. One name contains an escaped double quote. Several names are longer than a
// 30-character description field, and TBanks::InstallOn shortens a picked name to the field's
// size.
QStringList BankNames()
{
    // The last name appears twice, as it always has in this list.
    return {QString(),
            QStringLiteral("ΤΡΑΠΕΖΑ ΤΗΣ ΕΛΛΑΔΟΣ Α.Ε."),
            QStringLiteral("ΕΘΝΙΚΗ ΤΡΑΠΕΖΑ ΤΗΣ ΕΛΛΑΔΟΣ Α.Ε."),
            QStringLiteral("ALPHA BANK"),
            QStringLiteral("ATTICA BANK ΑΝΩΝΥΜΗ ΤΡΑΠΕΖΙΚΗ ΕΤΑΙΡΕΙΑ"),
            QStringLiteral("ΤΡΑΠΕΖΑ ΠΕΙΡΑΙΩΣ Α.Ε."),
            QStringLiteral("ΤΡΑΠΕΖΑ EUROBANK Α.Ε."),
            QStringLiteral("ΤΡΑΠΕΖΑ OPTIMA BANK Α.Ε."),
            QStringLiteral("BNP PARIBAS SECURITIES SERVICES"),
            QStringLiteral("FCA BANK G.M.B.H."),
            QStringLiteral("ΤΡΑΠΕΖΑ ΣΑΝΤΕΡΑΤ ΙΡΑΝ"),
            QStringLiteral("AEGEAN BALTIC BANK Α.Τ.Ε."),
            QStringLiteral("PRAXIA BANK Α.E."),
            QStringLiteral("OPEL BANK S.A. (Ελλάδας)"),
            QStringLiteral("ΣΥΝΕΤΑΙΡΙΣΤΙΚΗ ΤΡΑΠΕΖΑ ΧΑΝΙΩΝ Συνεταιρισμός Περιορισμένης Ευθύνης"),
            QStringLiteral("HSBC FRANCE A.E."),
            QStringLiteral("UNICREDIT BANK AG"),
            QStringLiteral("ΣΥΝΕΤΑΙΡΙΣΤΙΚΗ ΤΡΑΠΕΖΑ ΗΠΕΙΡΟΥ Συν. Π.Ε."),
            QStringLiteral("BANK OF AMERICA"),
            QStringLiteral("ΠΑΓΚΡΗΤΙΑ ΤΡΑΠΕΖΑ Α.Ε."),
            QStringLiteral("ΣΥΝΕΤΑΙΡΙΣΤΙΚΗ ΤΡΑΠΕΖΑ ΔΡΑΜΑΣ Συν. Π.Ε. (ΠΡΩΗΝ ΕΒΡΟΥ)"),
            QStringLiteral("ΣΥΝΕΤΑΙΡΙΣΤΙΚΗ ΤΡΑΠΕΖΑ ΚΑΡΔΙΤΣΑΣ Συν. Π.Ε."),
            QStringLiteral("ΣΥΝΕΤΑΙΡΙΣΤΙΚΗ ΤΡΑΠΕΖΑ ΘΕΣΣΑΛΙΑΣ Συν. Π.Ε."),
            QStringLiteral("ΣΥΝΕΤΑΙΡΙΣΤΙΚΗ ΤΡΑΠΕΖΑ ΔΡΑΜΑΣ Συν. Π.Ε."),
            QStringLiteral("ΤΑΜΕΙΟ ΠΑΡΑΚΑΤΑΘΗΚΩΝ & ΔΑΝΕΙΩΝ"),
            QStringLiteral("ΣΥΝΕΤΑΙΡΙΣΤΙΚΗ ΤΡΑΠΕΖΑ ΚΕΝΤΡΙΚΗΣ ΜΑΚΕΔΟΝΙΑΣ ΣΥΝ.Π.Ε. ( Πρώην \"Συνεταιριστική Τράπεζα Ν. Σερρών)"),
            QStringLiteral("OPEL BANK S.A. (Ελλάδας)")};
}

} // namespace varelo
