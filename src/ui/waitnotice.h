#pragma once

#include <QWidget>

class QLabel;

namespace varelo {

// "Παρακαλώ περιμένετε...": a small window at the screen's corner with a
// line that tells the step being run; the user cannot close it, and the
// wait cursor shows while it is up.
class TWaitNotice : public QWidget {
    Q_OBJECT
public:
    explicit TWaitNotice(QWidget* parent = nullptr);
    ~TWaitNotice() override;

    void ShowNotice(const QString& text);
    void SetText(const QString& text);
    void CloseNotice();
    QString Text() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* m_text;
    bool m_cursor = false;
};

} // namespace varelo
