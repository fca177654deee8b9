/*
 * Shows a frameless, always-on-top tool window at (30, 30) with a bold title and a line naming the
 * current step, and raises the application's wait cursor while it is up. m_cursor records whether
 * this notice raised the cursor, so repeated ShowNotice calls raise it once and CloseNotice, which
 * the destructor also runs, lowers it at most once.
 */
#include "waitnotice.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace varelo {

TWaitNotice::TWaitNotice(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("WaitNotice"));
    auto* title = new QLabel(QStringLiteral("Παρακαλώ περιμένετε..."), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    m_text = new QLabel(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(m_text);
    setMinimumWidth(260);
    move(30, 30);
}

TWaitNotice::~TWaitNotice()
{
    CloseNotice();
}

void TWaitNotice::ShowNotice(const QString& text)
{
    m_text->setText(text);
    if (!m_cursor) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_cursor = true;
    }
    show();
    // Paints the notice now, while long work holds the event loop, without letting clicks or keys
    // through to the program.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TWaitNotice::SetText(const QString& text)
{
    m_text->setText(text);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString TWaitNotice::Text() const
{
    return m_text->text();
}

void TWaitNotice::CloseNotice()
{
    if (m_cursor) {
        QGuiApplication::restoreOverrideCursor();
        m_cursor = false;
    }
    hide();
}

void TWaitNotice::closeEvent(QCloseEvent* event)
{
    // Only the program closes it.
    event->ignore();
}

} // namespace varelo
