/*
 * Builds the modal about box: a header with the program icon and name, the version, the machine's
 * total and free memory, and the maker's name with a web and a mail link. ReadMemoryInfo opens the
 * system's memory file and hands its text to ParseMemInfo, whose two numbers the constructor
 * passes through FormatKilobytes into a two-column grid. A value that cannot be found arrives as
 * -1, becomes an empty string, and is shown as "-".
 */
#include "frmabout.h"

#include "core/formats.h"
#include "ui/images.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace varelo {

TMemoryInfo ParseMemInfo(const QString& text) {
    TMemoryInfo info;
    qint64 available = -1, free = -1;
    // Static, so the pattern is compiled once. Multiline mode lets ^ match at each line start; a
    // line must end its number with "kB" to count, so lines that carry a plain count are never
    // matched.
    static const QRegularExpression line(QStringLiteral("^(\\w+):\\s*(\\d+)\\s*kB"),
                                         QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString key = m.captured(1);
        const qint64 value = m.captured(2).toLongLong();
        // Later lines overwrite earlier ones with the same key; any key other than these three is
        // ignored.
        if (key == QLatin1String("MemTotal"))
            info.totalKb = value;
        else if (key == QLatin1String("MemAvailable"))
            available = value;
        else if (key == QLatin1String("MemFree"))
            free = value;
    }
    // MemAvailable wins even when it comes after MemFree. Example: "MemTotal: 16384000 kB",
    // "MemFree: 1000 kB", "MemAvailable: 8000 kB" gives totalKb 16384000 and freeKb 8000; without
    // the MemAvailable line freeKb is 1000, and with neither it stays -1.
    info.freeKb = available >= 0 ? available : free;
    return info;
}

TMemoryInfo ReadMemoryInfo() {
    QFile file(QStringLiteral("/proc/meminfo"));
    // Where the file does not exist or cannot be read, both values stay -1 and the dialog shows
    // "-" for each.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    // The file's text is plain ASCII, so Latin-1 decoding loses nothing.
    return ParseMemInfo(QString::fromLatin1(file.readAll()));
}

QString FormatKilobytes(qint64 kb) {
    // Empty for -1 (unknown), which addRow turns into "-"; zero still formats as a number.
    if (kb < 0) return {};
    return FormatFloat(QStringLiteral("0,"), double(kb)) + QStringLiteral(" KB");
}

TFrmAbout::TFrmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmAbout"));
    setWindowTitle(QStringLiteral("Περί Varelo32"));
    // Removes the title-bar help button, which this dialog does not handle.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 12);
    layout->setSpacing(10);

    auto* head = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(ImgMain(imgDocuments).pixmap(48, 48));
    head->addWidget(icon, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    auto* name = new QLabel(QStringLiteral("Varelo"), this);
    name->setObjectName(QStringLiteral("ProductName"));
    QFont nameFont = name->font();
    nameFont.setBold(true);
    nameFont.setItalic(true);
    nameFont.setPointSize(nameFont.pointSize() + 8);
    name->setFont(nameFont);
    name->setStyleSheet(QStringLiteral("color: #1f3c78;"));
    titles->addWidget(name);
    titles->addWidget(new QLabel(QStringLiteral("Οικονομική Παρακολούθηση Εργων"), this));
    head->addLayout(titles, 1);
    layout->addLayout(head);

    auto* line1 = new QFrame(this);
    line1->setFrameShape(QFrame::HLine);
    line1->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line1);

    const TMemoryInfo memory = ReadMemoryInfo();
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    // Each row puts its caption in column 0 and a right-aligned value in column 1; the value label
    // gets an object name so it can be told apart from the others.
    auto addRow = [&](int row, const QString& caption, const char* objectName, const QString& value) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        auto* v = new QLabel(value.isEmpty() ? QStringLiteral("-") : value, this);
        v->setObjectName(QString::fromUtf8(objectName));
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(v, row, 1);
    };
    addRow(0, QStringLiteral("Εκδοση:"), "Version", QStringLiteral("3.21.00/27-7-2021"));
    addRow(1, QStringLiteral("Φυσική μνήμη:"), "PhysMem", FormatKilobytes(memory.totalKb));
    addRow(2, QStringLiteral("Ελεύθερη μνήμη:"), "FreeMem", FormatKilobytes(memory.freeKb));
    layout->addLayout(grid);

    auto* line2 = new QFrame(this);
    line2->setFrameShape(QFrame::HLine);
    line2->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line2);

    auto* maker = new QLabel(QStringLiteral("Varelo — ομάδα ανάπτυξης"), this);
    QFont makerFont = maker->font();
    makerFont.setBold(true);
    maker->setFont(makerFont);
    layout->addWidget(maker);
    auto* web = new QLabel(
        QStringLiteral("<a href=\"https://varelo.example.com\">https://varelo.example.com</a>"), this);
    web->setObjectName(QStringLiteral("lblWeb"));
    web->setOpenExternalLinks(true);
    web->setTextInteractionFlags(Qt::TextBrowserInteraction);
    layout->addWidget(web);
    auto* mail = new QLabel(
        QStringLiteral("<a href=\"mailto:support@varelo.example.com\">support@varelo.example.com</a>"), this);
    mail->setObjectName(QStringLiteral("lblMail"));
    mail->setOpenExternalLinks(true);
    mail->setTextInteractionFlags(Qt::TextBrowserInteraction);
    layout->addWidget(mail);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    // The dialog takes exactly the size its contents need and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace varelo
