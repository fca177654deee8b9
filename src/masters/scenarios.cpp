/*
 * Keeps the scenario metadata, the accepted selection of each kind, and the reading and writing of
 * scenario files. ScenarioInfo maps each kind to its caption, extension and dialog filters.
 * ScenarioSelection hands out a reference into one process-wide list per kind, and
 * ClearScenarioSelections empties all of them together. ScenarioFolder makes sure the data
 * folder's scenario subfolder exists. ReadScenarioFile and WriteScenarioFile turn a file into an
 * ordered key list and back.
 */
#include "scenarios.h"

#include "core/systemerrors.h"
#include "core/textfile.h"
#include "data/vareloerror.h"

#include <QDir>
#include <QSaveFile>
#include <QSet>
#include <QStringEncoder>

namespace varelo {

namespace {

// One list per TScenarioKind, indexed by the enum's integer value (CostCenters 0 through Materials
// 5), so the six slots match the six enumerators.
QStringList g_selections[6];

} // namespace

TScenarioInfo ScenarioInfo(TScenarioKind kind)
{
    // Qt's filters name the text and the pattern in one: "Text (*.EXT)".
    auto same = [](const QString& caption, const QString& ext, const QString& text) {
        // Helper for the kinds whose save and open filters are the same text.
        return TScenarioInfo{caption, ext, text, text};
    };
    switch (kind) {
    case TScenarioKind::CostCenters:
        return same(QStringLiteral("Σενάρια - Κέντρων Κόστους"), QStringLiteral("SCC"),
                    QStringLiteral("Selection KK (*.SCC *.scc)"));
    case TScenarioKind::Projects:
        return same(QStringLiteral("Σενάρια - Εργων"), QStringLiteral("SPJ"),
                    QStringLiteral("Selection ΕΡΓΑ (*.SPJ *.spj)"));
    case TScenarioKind::Persons:
        // Persons and Materials have different save and open filters, so their four fields are
        // spelled out rather than built through same.
        return {QStringLiteral("Σενάρια - Προσώπων"), QStringLiteral("SPS"),
                QStringLiteral("Selection ΠΡΟΣΩΠΑ (*.SPS *.sps)"), QStringLiteral("ΣΕΝΑΡΙΑ ΠΡΩΣΟΠΩΝ (*.SPS *.sps)")};
    case TScenarioKind::TransactionTypes:
        return same(QStringLiteral("Σενάρια - Ειδών Κινήσεως"), QStringLiteral("SAT"),
                    QStringLiteral("ΣΕΝΑΡΙΑ ΕΙΔΩΝ ΚΙΝΗΣΗΣ (*.SAT *.sat)"));
    case TScenarioKind::ExpenseTypes:
        return same(QStringLiteral("Σενάρια - Τύποι Δαπανών"), QStringLiteral("SET"),
                    QStringLiteral("ΣΕΝΑΡΙΑ ΤΥΠΟΥ ΔΑΠΑΝΩΝ (*.SET *.set)"));
    case TScenarioKind::Materials:
        // Saved with the persons' extension, as files already saved have it.
        return {QStringLiteral("Σενάρια Υλικών"), QStringLiteral("SPS"),
                QStringLiteral("Selection ΠΡΟΣΩΠΑ (*.SPS *.sps)"), QStringLiteral("ΣΕΝΑΡΙΑ ΠΡΩΣΟΠΩΝ (*.SPS *.sps)")};
    }
    // Reached only for a value outside the enumerators, which gets an empty caption, extension and
    // filters.
    return {};
}

QStringList& ScenarioSelection(TScenarioKind kind)
{
    // Returns a reference, so callers read and change the shared list in place. kind must be one
    // of the six enumerators for the index to fall inside g_selections.
    return g_selections[int(kind)];
}

void ClearScenarioSelections()
{
    // Empties the lists without destroying them, so references taken from ScenarioSelection stay
    // valid.
    for (QStringList& s : g_selections)
        s.clear();
}

QString ScenarioFolder(const QString& dataFolder)
{
    QDir dir(dataFolder);
    // mkpath also succeeds when the folder already exists, so a false result means it could not be
    // made. The message shows the full path with native separators.
    if (!dir.mkpath(QStringLiteral("Senaria")))
        throw VareloError(QStringLiteral("Δεν δημιουργήθηκε ο φάκελος %1")
                              .arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("Senaria")))));
    return dir.filePath(QStringLiteral("Senaria"));
}

QStringList ReadScenarioFile(const QString& path)
{
    const QString text = ReadTextFile(path);
    QStringList keys;
    // seen drops repeats while keys keeps file order: lines "A", " B", "A" and "" give [A, B].
    QSet<QString> seen;
    for (const QString& line : SplitTextLines(text)) {
        // Trimming comes before both checks, so "A " and "A" count as the same key.
        const QString key = line.trimmed();
        if (key.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        keys << key;
    }
    return keys;
}

void WriteScenarioFile(const QString& path, const QStringList& keys)
{
    // The stateless encoder encodes each key on its own. hasError then flags a character that code
    // page 1253 cannot hold, and the message gives the key's 1-based line number.
    QStringEncoder encoder("windows-1253", QStringConverter::Flag::Stateless);
    QByteArray bytes;
    for (int i = 0; i < keys.size(); ++i) {
        const QByteArray line = encoder.encode(keys[i]);
        if (encoder.hasError())
            throw VareloError(QStringLiteral("Ο κωδικός «%1» (γραμμή %2) έχει χαρακτήρα που δεν γράφεται στο αρχείο %3")
                                  .arg(FieldForMessage(keys[i]))
                                  .arg(i + 1)
                                  .arg(QDir::toNativeSeparators(path)));
        // The whole content is built in memory before the file is opened, so an unencodable key
        // throws before anything is written.
        bytes += line;
        bytes += "\r\n";
    }
    // QSaveFile writes to a temporary file and replaces path only on commit.
    QSaveFile file(path);
    // Each failing step throws with the file's error string passed through GreekErrorText. The
    // uncommitted QSaveFile then discards its temporary file, so the old file stays as it was.
    auto fail = [&path](const QString& reason) {
        throw VareloError(QStringLiteral("Δεν αποθηκεύτηκε το αρχείο %1:\n%2")
                              .arg(QDir::toNativeSeparators(path), GreekErrorText(reason)));
    };
    if (!file.open(QIODevice::WriteOnly))
        fail(file.errorString());
    // A short write counts as a failure, just as a failed open or commit does.
    if (file.write(bytes) != bytes.size())
        fail(file.errorString());
    if (!file.commit())
        fail(file.errorString());
}

} // namespace varelo
