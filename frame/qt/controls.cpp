// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls.h"

#include "frame/runtimeerror.h"
#include "units.h"

#include <malloc.h>

#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QImageReader>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace frame::qt {

QRect Button::captionRect() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
}

QRect Button::wrappedCaptionRect() const
{
    // Wrapped lines may use all of the face inside the bevel, as such buttons always did.
    return rect().adjusted(2, 2, -2, -2);
}

bool Button::isWrapped() const
{
    // Laying the caption out is what costs; the style's content rect is cheap to ask again.
    const QString caption = QPushButton::text();
    const int room = captionRect().width();
    if (room != m_wrap.room || caption != m_wrap.caption || font() != m_wrap.font)
        m_wrap = {caption, font(), room, fontMetrics().horizontalAdvance(caption) > room};
    return m_wrap.wrapped;
}

QRect Button::captionBounds() const
{
    if (!isWrapped())
        return fontMetrics().boundingRect(captionRect(), Qt::AlignCenter, QPushButton::text());
    return fontMetrics().boundingRect(wrappedCaptionRect(), Qt::AlignCenter | Qt::TextWordWrap,
                                      QPushButton::text());
}

void Button::paintEvent(QPaintEvent *)
{
    // The style draws the bevel and focus frame, and a caption that fits on one line; a wider
    // one goes on wrapped lines. A painter starts in the application's direction, not the
    // widget's: the caption runs the button's way, the window's (its plan's direction).
    QStylePainter painter(this);
    painter.setLayoutDirection(layoutDirection());
    QStyleOptionButton option;
    initStyleOption(&option);
    const bool wrapped = isWrapped();
    if (wrapped)
        option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    if (!wrapped)
        return;
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(wrappedCaptionRect(), Qt::AlignCenter | Qt::TextWordWrap | Qt::TextDontClip,
                     QPushButton::text());
}

std::u16string TextBox::text() const
{
    return QLineEdit::text().toStdU16String();
}

void TextBox::focusInEvent(QFocusEvent *event)
{
    // A Tab into a line edit selects its text while the box takes the focus, and Qt tells
    // screen readers of the new focus only after that: Orca takes the caret's move for the
    // focus and then never says the box's name. The window selects the text once the focus
    // has been told (FormWindow::focusNextPrevChild).
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
        QFocusEvent told(event->type(), Qt::OtherFocusReason);
        QLineEdit::focusInEvent(&told);
        return;
    }
    QLineEdit::focusInEvent(event);
}

void TextBox::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    // Qt opens the menu with no command current and tells screen readers only that a popup
    // menu is showing, which Orca does not say; it speaks once a command has the focus. So a
    // menu opened from the keyboard starts on the command the first Down would go to.
    if (event->reason() != QContextMenuEvent::Keyboard)
        return;
    const QList<QAction *> actions = menu->actions();
    const auto first = std::find_if(actions.begin(), actions.end(), [](const QAction *action) {
        return action->isEnabled() && action->isVisible() && !action->isSeparator();
    });
    if (first != actions.end())
        menu->setActiveAction(*first);
}

namespace {

Announcer *announcerOf(QWidget *control)
{
    return control->parentWidget()->findChild<Announcer *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

Label::Label(const ControlPlan &plan, const Place &place, QWidget *parent)
    : QLabel(parent), m_plan(plan), m_place(place)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(false);
    // Roles set without a colour group hold in all of them: inactive, the window keeps them.
    if (plan.text || plan.background) {
        QPalette palette = this->palette();
        if (plan.text)
            palette.setColor(QPalette::WindowText, toColor(*plan.text));
        if (plan.background)
            palette.setColor(QPalette::Window, toColor(*plan.background));
        setPalette(palette);
    }
    setAutoFillBackground(plan.fills);
    if (plan.border > 0) {
        setFrameShape(QFrame::Box);
        setFrameShadow(QFrame::Plain);
        setLineWidth(plan.border);
        if (plan.borderColour)
            m_borderColour = toColor(*plan.borderColour);
    }
    setIndent(plan.captionGap);
    // The geometry first: a label that takes its caption's size starts from its place.
    setGeometry(toQRect(plan.rect));
    showCaption(plan.caption, plan.captionPoints);
}

QFont Label::describedFont() const
{
    return toQFont(m_plan.face);
}

void Label::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!m_borderColour.isValid() || frameWidth() == 0)
        return;
    // Over the plain frame just drawn, pixel for pixel.
    QPainter painter(this);
    const int width = frameWidth();
    const QRect r = rect();
    painter.fillRect(QRect(r.left(), r.top(), r.width(), width), m_borderColour);
    painter.fillRect(QRect(r.left(), r.bottom() - width + 1, r.width(), width), m_borderColour);
    painter.fillRect(QRect(r.left(), r.top(), width, r.height()), m_borderColour);
    painter.fillRect(QRect(r.right() - width + 1, r.top(), width, r.height()), m_borderColour);
}

void Label::setCaption(std::u16string_view caption)
{
    showCaption(caption, fittedPoints(m_plan, caption, m_place));
    // A result label's new value is told to screen readers with what it is.
    if (m_plan.live)
        if (Announcer *announcer = announcerOf(this))
            announcer->pending().caption(m_plan.accessibleDescription, caption);
}

void Label::showCaption(std::u16string_view caption, double points)
{
    setText(toQString(caption));
    setFont(toQFont(atPoints(m_plan.face, points, m_place.dotsPerInch)));
    if (isAutoSize())
        adjustSize();
}

namespace {

class AccessibleAnnouncer : public QAccessibleWidget {
public:
    explicit AccessibleAnnouncer(Announcer *announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification)
    {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const Announcer *>(widget())->message();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *accessibleAnnouncer(const QString &, QObject *object)
{
    if (auto *announcer = qobject_cast<Announcer *>(object))
        return new AccessibleAnnouncer(announcer);
    return nullptr;
}

} // namespace

Announcer::Announcer(QWidget *parent) : QWidget(parent)
{
    static const bool registered = (QAccessible::installFactory(accessibleAnnouncer), true);
    (void)registered;
    setObjectName(QStringLiteral("frameAnnouncer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
}

void Announcer::announce()
{
    const std::u16string message = m_pending.take();
    if (message.empty())
        return;
    m_message = QString::fromStdU16String(message);
    QAccessibleEvent named(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

Line::Line(QPoint from, QPoint to, QWidget *parent) : QWidget(parent), m_from(from), m_to(to)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(QRect(from, to).normalized().adjusted(0, 0, 1, 1));
}

void Line::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 0));
    painter.drawLine(m_from - pos(), m_to - pos());
}

namespace {

QImage decode(const QString &resource, QSize size)
{
    QImage image;
    {
        QImageReader reader(resource);
        reader.setScaledSize(size);
        image = reader.read();
    }
    malloc_trim(0);
    return image;
}

// Screen readers announce a picture box as a graphic, not as an anonymous pane.
QAccessibleInterface *accessibleImage(const QString &, QObject *object)
{
    if (auto *image = qobject_cast<Image *>(object))
        return new QAccessibleWidget(image, QAccessible::Graphic);
    return nullptr;
}

} // namespace

Image::Image(const ControlPlan &plan, QWidget *parent)
    : QWidget(parent), m_plan(plan), m_resource(QStringLiteral(":/pictures/") + toQString(plan.picture))
{
    static const bool registered = (QAccessible::installFactory(accessibleImage), true);
    (void)registered;
    setFocusPolicy(Qt::NoFocus);
}

Image::~Image()
{
    // Let a decode still under way finish before the box it was for goes away.
    if (m_decoding.valid())
        m_decoding.wait();
}

QSize Image::targetSize() const
{
    return (QSizeF(size()) * devicePixelRatioF()).toSize();
}

void Image::startDecode()
{
    if (m_decoding.valid() || !m_picture.isNull())
        return;
    m_decoding = std::async(std::launch::async, decode, m_resource, targetSize());
}

bool Image::decodePicture()
{
    if (m_decoding.valid())
        m_picture = m_decoding.get();
    if (m_picture.isNull() || m_picture.size() != targetSize())
        m_picture = decode(m_resource, targetSize()); // first use, or the DPI changed
    return !m_picture.isNull();
}

const QImage &Image::picture()
{
    decodePicture();
    return m_picture;
}

void Image::setVisible(frame::YesNo visible)
{
    const bool shown = visible != frame::YesNo::No;
    if (shown && !decodePicture())
        throw RuntimeError(RuntimeError::Kind::InvalidPicture);
    QWidget::setVisible(shown);
    // Qt tells screen readers that a widget's "showing" changed, never its "visible", so a
    // reader that cached the picture while hidden kept it invisible once shown, and Orca's
    // flat review left it out. A change of "selected" (it stays unselected) makes Orca read
    // the picture's states afresh.
    QAccessibleEvent reread(this, QAccessible::SelectionRemove);
    QAccessible::updateAccessibility(&reread);
    if (m_plan.live)
        if (Announcer *announcer = announcerOf(this))
            announcer->pending().visibility(m_plan.accessibleName, shown);
}

void Image::paintEvent(QPaintEvent *)
{
    if (!decodePicture())
        return;
    QPainter painter(this);
    painter.drawImage(rect(), m_picture);
}

} // namespace frame::qt
