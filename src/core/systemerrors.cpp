/*
 * Turns file-error numbers and English error texts into Greek reasons. SystemErrorReason looks a
 * number up in Reasons and falls back to the C library's text in the local encoding.
 * GreekErrorText compares a trimmed text first with the English texts Qt writes itself, then with
 * the C library's text for each number in Reasons. On a match it returns the Greek reason; any
 * other text comes back untouched.
 */
#include "systemerrors.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace varelo {

namespace {

// The common causes of a failed file operation and what the user reads.
const std::pair<int, const char*> Reasons[] = {
    {ENOENT, "Το αρχείο ή ο φάκελος δεν υπάρχει"},
    {EACCES, "Δεν επιτρέπεται η πρόσβαση (δικαιώματα)"},
    {EPERM, "Η ενέργεια δεν επιτρέπεται"},
    {ENOSPC, "Ο δίσκος είναι γεμάτος"},
    {EDQUOT, "Εξαντλήθηκε ο χώρος δίσκου που επιτρέπεται στον χρήστη"},
    {EROFS, "Ο δίσκος επιτρέπει μόνο ανάγνωση"},
    {EISDIR, "Είναι φάκελος, όχι αρχείο"},
    {ENOTDIR, "Μέρος της διαδρομής δεν είναι φάκελος"},
    {EEXIST, "Το αρχείο υπάρχει ήδη"},
    {ENOTEMPTY, "Ο φάκελος δεν είναι κενός"},
    {EMFILE, "Υπάρχουν ανοιχτά πάρα πολλά αρχεία"},
    {ENFILE, "Υπάρχουν ανοιχτά πάρα πολλά αρχεία στο σύστημα"},
    {EBUSY, "Το αρχείο ή η συσκευή χρησιμοποιείται"},
    {ETXTBSY, "Το αρχείο χρησιμοποιείται"},
    {ENAMETOOLONG, "Το όνομα του αρχείου είναι πολύ μεγάλο"},
    {ELOOP, "Η διαδρομή έχει κυκλικές συντομεύσεις"},
    {EFBIG, "Το αρχείο είναι πολύ μεγάλο"},
    {EIO, "Σφάλμα ανάγνωσης ή εγγραφής στον δίσκο"},
    {EXDEV, "Το αρχείο δεν μετακινείται σε άλλο δίσκο"},
    {ENOMEM, "Δεν επαρκεί η μνήμη"},
    {ENXIO, "Η συσκευή δεν υπάρχει"},
    {ENODEV, "Η συσκευή δεν υπάρχει"},
};

// Qt writes these itself, in English, whatever the language of the system;
// the others are the C library's texts.
const std::pair<int, const char*> QtTexts[] = {
    {EACCES, "Permission denied"},
    {EMFILE, "Too many open files"},
    {ENOENT, "No such file or directory"},
    {ENOSPC, "No space left on device"},
    {EISDIR, "file to open is a directory"},
    {EISDIR, "Filename refers to a directory"}, // QSaveFile
};

// Returns the first match in Reasons, or an empty string for a number not listed, which the
// callers take as unknown.
QString Greek(int code)
{
    for (const auto& [number, text] : Reasons)
        if (number == code)
            return QString::fromUtf8(text);
    return {};
}

} // namespace

// ENOENT gives its Greek reason; a number missing from Reasons gives strerror's text.
QString SystemErrorReason(int code)
{
    const QString greek = Greek(code);
    return greek.isEmpty() ? QString::fromLocal8Bit(std::strerror(code)) : greek;
}

QString GreekErrorText(const QString& systemText)
{
    // Matching uses the trimmed text, but an empty or unmatched input is returned as given, spaces
    // included.
    const QString text = systemText.trimmed();
    if (text.isEmpty())
        return systemText;
    // Qt's own wordings come first because they do not match strerror's. Both directory texts map
    // to EISDIR and so give the same Greek reason.
    for (const auto& [code, english] : QtTexts)
        if (text == QLatin1String(english))
            return Greek(code);
    // strerror is called for each listed number on every call, so the match follows the C
    // library's current language.
    for (const auto& [code, greek] : Reasons)
        if (text == QString::fromLocal8Bit(std::strerror(code)))
            return QString::fromUtf8(greek);
    return systemText;
}

} // namespace varelo
