// What the benchmark programs share: the server named by VARELO_TEST_PG, and
// the process's memory as /proc tells it.
#pragma once

#include "data/enhdatabase.h"

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <malloc.h>
#include <thread>

namespace varelo::bench {

// "host=/tmp/x port=5432 user=postgres" when the benchmarks run on PostgreSQL.
inline QString ServerSetting() { return qEnvironmentVariable("VARELO_TEST_PG"); }

inline TConnectionInfo ServerInfo(const QString& database)
{
    TConnectionInfo info;
    info.engine = TEngine::PostgreSQL;
    info.database = database;
    info.user = QStringLiteral("postgres");
    for (const QString& part : ServerSetting().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString key = part.section(QLatin1Char('='), 0, 0);
        const QString value = part.section(QLatin1Char('='), 1);
        if (key == QLatin1String("host"))
            info.host = value;
        else if (key == QLatin1String("port"))
            info.port = value.toInt();
        else if (key == QLatin1String("user"))
            info.user = value;
        else if (key == QLatin1String("password"))
            info.password = value;
    }
    return info;
}

// A field of /proc/self/status in kB ("VmHWM", "RssAnon"); -1 when unknown.
inline long StatusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Samples the heap while a benchmark runs and keeps its highest point.
class THeapWatch {
public:
    THeapWatch() : m_base((malloc_trim(0), StatusKb("RssAnon"))), m_peak(m_base)
    {
        m_thread = std::thread([this] {
            while (!m_stop) {
                const long now = StatusKb("RssAnon");
                if (now > m_peak)
                    m_peak = now;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~THeapWatch() { Stop(); }
    long GrowthKb()
    {
        Stop();
        return m_peak - m_base;
    }

private:
    void Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    long m_base;
    std::atomic<long> m_peak;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace varelo::bench
