// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "formwindow.h"

#include "controls.h"
#include "dispatcher.h"
#include "frame/conversion.h"
#include "frame/keys.h"
#include "frame/runtimeerror.h"
#include "units.h"

#include <malloc.h>

#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>
#include <QResource>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

namespace frame::qt {

namespace {

QString qtName(std::string_view name)
{
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// The program's icon is a build fact: its images are compiled in under this prefix.
const QString kIconImages = QStringLiteral(":/frame/icon/");

} // namespace

QImage iconImage(const QString &resource)
{
    static_assert(std::endian::native == std::endian::little, "icon pixels are stored little-endian");
    const QByteArray data = QResource(resource).uncompressedData();
    std::uint32_t size[2] = {};
    if (data.size() < qsizetype(sizeof size))
        return {};
    std::memcpy(size, data.constData(), sizeof size);
    const auto [width, height] = size;
    if (width == 0 || width > 256 || height == 0 || height > 256 ||
        std::size_t(data.size()) != sizeof size + std::size_t(width) * height * 4)
        return {};
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
    // Rows of 32-bit pixels need no padding, so the image's rows follow each other as stored.
    std::memcpy(image.bits(), data.constData() + sizeof size, std::size_t(width) * height * 4);
    return image;
}

FormWindow::FormWindow(const Form &form) : m_form(form)
{
    m_localeSeparator = locale().decimalPoint().toStdU16String();
    m_place.dotsPerInch = kBaseDotsPerInch; // Qt's logical pixels
    m_place.installed = isInstalled;
    m_place.measure = [this](const Face &face, std::u16string_view text) { return measure(face, text); };
    m_place.localeSeparator = m_localeSeparator;
    m_plan = planWindow(form, m_place);

    // Set on the window, not the application, so that Qt's own dialogs still follow the
    // locale; the controls take it from the window, their captions and text with it.
    setLayoutDirection(m_plan.direction == Direction::LeftToRight ? Qt::LeftToRight : Qt::RightToLeft);
    setObjectName(qtName(m_plan.name));
    setWindowTitle(toQString(m_plan.title));
    if (m_plan.background) {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, toColor(*m_plan.background));
        setPalette(palette);
        setAutoFillBackground(true);
    }
    resize(m_plan.width, m_plan.height);
    // The build compiles in one image a size.
    QIcon icon;
    for (const QString &name : QDir(kIconImages).entryList()) {
        const QImage image = iconImage(kIconImages + name);
        if (image.isNull())
            throw std::logic_error("the icon image " + name.toStdString() + " is damaged");
        icon.addPixmap(QPixmap::fromImage(image));
    }
    if (!icon.isNull())
        setWindowIcon(icon);

    m_announcer = new Announcer(this);
    for (const ControlPlan &control : m_plan.controls)
        m_widgets.push_back(addControl(control));
    // Buddies name other controls, so they are resolved once all exist.
    for (std::size_t i = 0; i < m_plan.controls.size(); ++i)
        if (const ControlPlan &control = m_plan.controls[i]; !control.labelledBy.empty())
            this->control<Label>(control.labelledBy).setBuddy(m_widgets[i]);

    for (std::size_t i = 1; i < m_plan.focusOrder.size(); ++i)
        setTabOrder(m_widgets[m_plan.focusOrder[i - 1]], m_widgets[m_plan.focusOrder[i]]);
    if (m_plan.firstFocus)
        m_widgets[*m_plan.firstFocus]->setFocus(Qt::OtherFocusReason);
}

FormWindow::~FormWindow() = default;

double FormWindow::measure(const Face &face, std::u16string_view text) const
{
    // Advance and ink alike: neither may reach a label's frame.
    const QFontMetricsF metrics(toQFont(face).resolve(font()), this);
    const QString caption = toQString(text);
    const QRectF ink = metrics.tightBoundingRect(caption);
    return std::max(metrics.horizontalAdvance(caption), ink.right()) - std::min(0.0, ink.left());
}

QWidget *FormWindow::addControl(const ControlPlan &control)
{
    // Roles set without a colour group hold in all of them: inactive, the window keeps them.
    const auto setColour = [](QWidget *widget, QPalette::ColorRole role, std::optional<Rgb> colour) {
        if (!colour)
            return;
        QPalette palette = widget->palette();
        palette.setColor(role, toColor(*colour));
        widget->setPalette(palette);
    };
    QWidget *widget = nullptr;
    switch (control.kind) {
    case ControlKind::Button: {
        // Not a default button: Enter reaches the window, which clicks the focused one.
        auto *button = new Button(toQString(control.caption), this);
        button->setAutoDefault(false);
        if (const ClickHandler handler = control.click)
            connect(button, &QPushButton::clicked, this, [this, handler] { run(handler); });
        widget = button;
        break;
    }
    case ControlKind::TextBox: {
        // A line edit lays its text out once in the font it starts with, before it takes its
        // own. A child starts with its parent's, the desktop's face, which nothing in the
        // window shows; so the box is made on its own, in the application's font with the
        // box's standing in for it, and takes its font before it takes its place.
        const QFont desktop = QGuiApplication::font();
        const QFont face = toQFont(control.face);
        QGuiApplication::setFont(face);
        auto *box = new TextBox(toQString(control.caption));
        QGuiApplication::setFont(desktop);
        box->setFont(face);
        box->setParent(this);
        box->setMaxLength(control.textLimit >= std::size_t(std::numeric_limits<int>::max())
                              ? std::numeric_limits<int>::max()
                              : static_cast<int>(control.textLimit));
        // The field's own colours; its frame is the style's, shaded from the window's colour.
        setColour(box, QPalette::Text, control.text);
        setColour(box, QPalette::Base, control.background);
        widget = box;
        break;
    }
    case ControlKind::Label:
        widget = new Label(control, m_place, this);
        break;
    case ControlKind::Line:
        widget = new Line(toQPoint(control.from), toQPoint(control.to), this);
        setColour(widget, QPalette::WindowText, control.text);
        break;
    case ControlKind::Image:
        widget = new Image(control, this);
        break;
    }

    widget->setObjectName(qtName(control.name));
    widget->setFocusPolicy(control.focusPosition >= 0 ? Qt::StrongFocus : Qt::NoFocus);
    if (!control.shownAtStart)
        widget->hide();
    // A line spans its two ends, and a label places and draws its caption itself.
    if (control.kind != ControlKind::Line && control.kind != ControlKind::Label) {
        widget->setGeometry(toQRect(control.rect));
        widget->setFont(toQFont(control.face));
    }
    if (!control.accessibleName.empty())
        widget->setAccessibleName(toQString(control.accessibleName));
    if (!control.accessibleDescription.empty())
        widget->setAccessibleDescription(toQString(control.accessibleDescription));
    return widget;
}

void FormWindow::run(ClickHandler handler)
{
    ++m_running;
    dispatch(handler, *this, this, m_plan.texts);
    --m_running;
    m_announcer->announce();
    if (m_ending && m_running == 0)
        finishEnd();
}

void FormWindow::finishEnd()
{
    m_ending = false;
    close();
    Q_EMIT endRequested();
}

template<class Widget>
Widget &FormWindow::control(std::string_view name)
{
    auto *widget = findChild<Widget *>(qtName(name), Qt::FindDirectChildrenOnly);
    if (!widget)
        throw RuntimeError(RuntimeError::Kind::ObjectRequired);
    return *widget;
}

frame::TextBox &FormWindow::textBox(std::string_view name)
{
    return control<TextBox>(name);
}

frame::Label &FormWindow::label(std::string_view name)
{
    return control<Label>(name);
}

frame::Image &FormWindow::image(std::string_view name)
{
    return control<Image>(name);
}

void FormWindow::end()
{
    // The handler goes on to its end with every control still there; the window closes after.
    m_ending = true;
    if (m_running == 0)
        finishEnd();
}

char16_t FormWindow::decimalSeparator() const
{
    return m_plan.decimalSeparator;
}

void FormWindow::changeEvent(QEvent *event)
{
    // The widget's locale is the user's unless a test sets another: results follow it.
    if (event->type() == QEvent::LocaleChange) {
        m_localeSeparator = locale().decimalPoint().toStdU16String();
        m_plan.decimalSeparator = resultSeparator(m_localeSeparator);
    }
    QWidget::changeEvent(event);
}

bool FormWindow::focusNextPrevChild(bool next)
{
    const bool moved = QWidget::focusNextPrevChild(next);
    // Qt has now told screen readers where the focus went: a text box the Tab moved into
    // selects its text only after that (TextBox::focusInEvent).
    if (auto *box = qobject_cast<TextBox *>(focusWidget()); moved && box)
        box->selectAll();
    return moved;
}

void FormWindow::keyPressEvent(QKeyEvent *event)
{
    // Enter and Esc come here from whichever control has the focus: none of them takes them.
    // With Ctrl, Alt or Meta they are other keys, as on the page.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const int key = event->key();
    if (!plain || (key != Qt::Key_Escape && key != Qt::Key_Return && key != Qt::Key_Enter)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // An X server repeats a held key as a release and a press at the same moment. Qt tells the
    // press is a repeat only when it has already read it along with the release; when it has
    // not yet (a busy machine), the moment tells.
    const bool repeated =
        event->isAutoRepeat() || (key == m_released.first && event->timestamp() == m_released.second);
    const QWidget *focused = focusWidget();
    const std::string name = focused ? focused->objectName().toStdString() : std::string();
    const KeyPress press{key == Qt::Key_Escape ? Key::Escape : Key::Enter, repeated, name};
    if (const Control *button = clickedBy(m_form, press))
        control<Button>(button->name).click();
}

void FormWindow::keyReleaseEvent(QKeyEvent *event)
{
    m_released = {event->key(), event->timestamp()};
    QWidget::keyReleaseEvent(event);
}

void FormWindow::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (m_decodesQueued)
        return;
    m_decodesQueued = true;
    // Pictures decode off the start-up path: the controls paint next and the frame is flushed
    // in this same pass, and a call queued from here runs after it. A show that comes before
    // a decode is done waits for it.
    QMetaObject::invokeMethod(this, &FormWindow::startDecodes, Qt::QueuedConnection);
}

void FormWindow::startDecodes()
{
    for (Image *image : findChildren<Image *>(Qt::FindDirectChildrenOnly))
        image->startDecode();
    // What the start freed (fontconfig's parse on its thread, the first layouts) is given back
    // rather than kept resident for allocations that a shown window seldom makes.
    malloc_trim(0);
}

} // namespace frame::qt
