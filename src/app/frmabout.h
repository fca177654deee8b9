#pragma once

#include <QDialog>

namespace varelo {

// Physical memory of the machine, in kilobytes; -1 when unknown.
struct TMemoryInfo {
    qint64 totalKb = -1;
    qint64 freeKb = -1;
};

// Reads the text of /proc/meminfo: "MemTotal" and, as the free memory, the
// memory available to programs ("MemAvailable", else "MemFree").
TMemoryInfo ParseMemInfo(const QString& text);
TMemoryInfo ReadMemoryInfo();
// "1.234.567 KB"; empty when unknown.
QString FormatKilobytes(qint64 kb);

// The about box "Περί Varelo32".
class TFrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAbout(QWidget* parent = nullptr);
};

} // namespace varelo
