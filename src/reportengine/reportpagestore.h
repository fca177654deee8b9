#pragma once

#include "reportpage.h"

#include <memory>

namespace varelo {

// Laid-out pages kept compactly in a temporary file, with only the few last
// read held in memory: a preview of thousands of pages holds the page it
// shows, not every page's drawing operations. The file goes when the store
// does.
class TPageStore {
public:
    TPageStore();
    ~TPageStore();
    TPageStore(const TPageStore&) = delete;
    TPageStore& operator=(const TPageStore&) = delete;

    void Clear();
    // Files the page; throws VareloError when the temporary file fails.
    void Add(const TReportPage& page);
    int Count() const;
    // The page at the index (from 0), read back when it is not in memory; the
    // reference holds until another page is read.
    const TReportPage& Page(int index) const;

private:
    struct TState;
    std::unique_ptr<TState> m_state;
};

// A page as bytes and back: what the store writes (also for tests).
QByteArray PackPage(const TReportPage& page);
TReportPage UnpackPage(const QByteArray& bytes);

} // namespace varelo
