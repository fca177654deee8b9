/*
 * Turns a lock name and key into one 64-bit number and takes a PostgreSQL advisory lock on it for
 * the current transaction; any other engine returns once the transaction check passes.
 */
#include "txlock.h"

#include "enhdatabase.h"
#include "greekfold.h"
#include "vareloerror.h"

#include <QCryptographicHash>
#include <cstring>

namespace varelo {

void LockForTransaction(TEnhDatabase* db, const QString& name, const QVariantList& key)
{
    if (!db->InTransaction())
        throw VareloError(QStringLiteral("Εσωτερικό σφάλμα: κλείδωμα εκτός συναλλαγής (%1)").arg(name));
    if (db->Engine() != TEngine::PostgreSQL)
        return;
    // The upper-cased name and each key value, with strings trimmed and passed through FoldCase,
    // are joined by a unit separator; the first eight SHA-1 bytes become the lock number.
    QString text = name.toUpper();
    for (const QVariant& v : key) {
        text += QChar(0x1f);
        text += v.typeId() == QMetaType::QString ? FoldCase(v.toString().trimmed()) : v.toString();
    }
    const QByteArray hash = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1);
    qint64 k = 0;
    std::memcpy(&k, hash.constData(), sizeof k);
    db->Exec(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {k});
}

} // namespace varelo
