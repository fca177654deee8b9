/*
 * Keeps laid-out pages in a temporary file and reads them back on demand. PackPage serialises a
 * page with a pinned QDataStream version and compresses it. UnpackPage must read the same fields,
 * with the same widths, in the same order. Add appends each packed page at the file's end and
 * records its start. Page reads the bytes between that start and the next one, unpacks them and
 * keeps the result in a small cache.
 */
#include "reportpagestore.h"

#include "core/systemerrors.h"
#include "data/vareloerror.h"

#include <QDataStream>
#include <QDir>
#include <QIODevice>
#include <QTemporaryFile>

#include <deque>
#include <vector>

namespace varelo {

namespace {

// Pages kept in memory after they were read back: the one shown and its
// neighbours as the user pages through.
constexpr std::size_t CachedPages = 4;

// Every store failure ends here, passing the system's reason through GreekErrorText into a
// VareloError.
[[noreturn]] void StoreError(const QString& reason)
{
    throw VareloError(QStringLiteral("Οι σελίδες της προεπισκόπησης δεν γράφτηκαν στο προσωρινό αρχείο:\n%1")
                          .arg(GreekErrorText(reason)));
}

} // namespace

QByteArray PackPage(const TReportPage& page)
{
    QByteArray raw;
    {
        QDataStream out(&raw, QIODevice::WriteOnly);
        // The format version is pinned so the bytes stay readable by UnpackPage, which pins the
        // same one.
        out.setVersion(QDataStream::Qt_6_4);
        // The operation count comes first so the reader can size the list before reading the
        // operations.
        out << qint32(page.number) << quint32(page.ops.size());
        for (const TDrawOp& op : page.ops) {
            out << quint8(op.kind) << op.bold << op.italic << op.family << op.align << op.x << op.y << op.w
                << op.h << op.size << quint32(op.colour) << quint32(op.fill) << qint32(op.image) << op.text;
        }
        out << page.images;
    }
    // Pages repeat the same fonts, columns and captions: they shrink several times.
    return qCompress(raw, 1);
}

TReportPage UnpackPage(const QByteArray& bytes)
{
    const QByteArray raw = qUncompress(bytes);
    QDataStream in(raw);
    in.setVersion(QDataStream::Qt_6_4);
    TReportPage page;
    qint32 number = 0;
    quint32 count = 0;
    in >> number >> count;
    page.number = number;
    page.ops.resize(count);
    for (TDrawOp& op : page.ops) {
        // The kind and colour fields travel as fixed-width integers. They are read into
        // temporaries of the packed width and then assigned.
        quint8 kind = 0;
        quint32 colour = 0, fill = 0;
        qint32 image = -1;
        in >> kind >> op.bold >> op.italic >> op.family >> op.align >> op.x >> op.y >> op.w >> op.h >> op.size
            >> colour >> fill >> image >> op.text;
        op.kind = TDrawOp::Kind(kind);
        op.colour = colour;
        op.fill = fill;
        op.image = image;
    }
    in >> page.images;
    return page;
}

struct TPageStore::TState {
    QTemporaryFile file{QDir::tempPath() + QStringLiteral("/varelo-pages-XXXXXX")};
    std::vector<qint64> offsets; // start of each page; the file's end closes the last
    // Mutable so the const Page can fill it. It holds (index, page) pairs, oldest first.
    mutable std::deque<std::pair<int, TReportPage>> cache;
};

TPageStore::TPageStore() : m_state(std::make_unique<TState>()) {}

TPageStore::~TPageStore() = default;

void TPageStore::Clear()
{
    // A fresh state drops the offsets, the cache and the old temporary file together.
    m_state = std::make_unique<TState>();
}

void TPageStore::Add(const TReportPage& page)
{
    QTemporaryFile& file = m_state->file;
    // The file is opened lazily, on the first page added.
    if (!file.isOpen() && !file.open())
        StoreError(file.errorString());
    const QByteArray bytes = PackPage(page);
    // Writes at the file's size rather than the current position, because Page moves the position
    // when it reads.
    const qint64 at = file.size();
    if (!file.seek(at) || file.write(bytes) != bytes.size())
        StoreError(file.errorString());
    // The offset is recorded only after a complete write, so a failed Add leaves Count unchanged.
    m_state->offsets.push_back(at);
}

int TPageStore::Count() const
{
    return int(m_state->offsets.size());
}

const TReportPage& TPageStore::Page(int index) const
{
    auto& cache = m_state->cache;
    // The cache is searched before the range check. Hits do not reorder entries, so eviction
    // follows the order pages were read.
    for (auto& entry : cache)
        if (entry.first == index)
            return entry.second;
    if (index < 0 || index >= Count())
        throw VareloError(QStringLiteral("Η σελίδα %1 δεν υπάρχει").arg(index + 1));
    QTemporaryFile& file = m_state->file;
    const qint64 from = m_state->offsets[std::size_t(index)];
    // With offsets {0, 500, 900} and a 1300-byte file, index 2 reads bytes 900 to 1300.
    const qint64 to = std::size_t(index) + 1 < m_state->offsets.size() ? m_state->offsets[std::size_t(index) + 1]
                                                                          : file.size();
    if (!file.seek(from))
        StoreError(file.errorString());
    const QByteArray bytes = file.read(to - from);
    if (bytes.size() != to - from)
        StoreError(file.errorString());
    if (cache.size() >= CachedPages)
        cache.pop_front();
    cache.emplace_back(index, UnpackPage(bytes));
    return cache.back().second;
}

} // namespace varelo
