// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "formwindow.h"

#include "controls.h"
#include "dispatcher.h"
#include "frame/check.h"
#include "frame/colours.h"
#include "frame/conversion.h"
#include "frame/keys.h"
#include "frame/runtimeerror.h"
#include "units.h"

#include <malloc.h>

#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>
#include <QResource>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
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
    requireBuildable(form);
    // Set on the window, not the application, so that Qt's own dialogs still follow the
    // locale; the controls take it from the window, their captions and text with it.
    setLayoutDirection(kWindowDirection == Direction::LeftToRight ? Qt::LeftToRight : Qt::RightToLeft);
    setObjectName(qtName(form.name));
    setWindowTitle(toQString(form.caption));
    setFont(defaultFont());
    if (const std::optional<Colour> background = windowBackground(form)) {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, toColor(*background));
        setPalette(palette);
        setAutoFillBackground(true);
    }
    resize(toPixels(form.clientWidth), toPixels(form.clientHeight));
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
    std::vector<std::pair<int, QWidget *>> tabOrder;
    for (const Control &control : form.controls) {
        QWidget *widget = addControl(control);
        if (widget->focusPolicy() != Qt::NoFocus)
            tabOrder.emplace_back(control.tabIndex.value_or(0), widget);
    }
    // Buddies and clicks name other controls, so they are resolved once all exist.
    for (const Control &control : form.controls)
        if (!control.buddy.empty())
            this->control<Label>(control.buddy).setBuddy(&this->control<QWidget>(control.name));
    for (const Click &click : form.clicks) {
        const ClickHandler handler = click.handler;
        connect(&control<Button>(click.control), &QPushButton::clicked, this, [this, handler] {
            dispatch(handler, *this, this, toQString(m_form.program));
            m_announcer->announce();
        });
    }

    // Captions the description sets are no command's outcome.
    m_announcer->pending().take();

    std::stable_sort(tabOrder.begin(), tabOrder.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
    if (!tabOrder.empty())
        tabOrder.front().second->setFocus(Qt::OtherFocusReason);
}

QWidget *FormWindow::addControl(const Control &control)
{
    // Roles set without a colour group hold in all of them: inactive, the window keeps them.
    const ControlColours colours = controlColours(m_form, control);
    const auto setColour = [](QWidget *widget, QPalette::ColorRole role, std::optional<Colour> colour) {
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
        widget = button;
        break;
    }
    case ControlKind::TextBox: {
        // A line edit lays its text out once in the application's font before it takes its
        // own; with the box's font standing in for that moment, no font engine and fallback
        // search is made for the desktop's face, which nothing in the window shows.
        const QFont desktop = QGuiApplication::font();
        QGuiApplication::setFont(control.font ? toFont(*control.font) : font());
        auto *box = new TextBox(toQString(control.caption), this);
        QGuiApplication::setFont(desktop);
        // The field's own colours; its frame is the style's, shaded from the window's colour.
        setColour(box, QPalette::Text, colours.text);
        setColour(box, QPalette::Base, colours.background);
        widget = box;
        break;
    }
    case ControlKind::Label: {
        auto *label = new Label(control.label.autoSize, this);
        setColour(label, QPalette::WindowText, colours.text);
        setColour(label, QPalette::Window, colours.background);
        // Transparent labels show the window under them, which is their resolved background.
        label->setAutoFillBackground(control.label.background.has_value());
        if (control.label.border) {
            label->setFrameShape(QFrame::Box);
            label->setFrameShadow(QFrame::Plain);
            label->setLineWidth(1);
            if (colours.border)
                label->setBorderColour(toColor(*colours.border));
        }
        widget = label;
        break;
    }
    case ControlKind::Line:
        widget = new Line(toPixels(control.from), toPixels(control.to), this);
        setColour(widget, QPalette::WindowText, colours.text);
        break;
    case ControlKind::Image: {
        auto *image = new Image(QStringLiteral(":/pictures/") + toQString(control.picture), this);
        image->hide();
        widget = image;
        break;
    }
    }

    widget->setObjectName(qtName(control.name));
    if (control.kind != ControlKind::Line)
        widget->setGeometry(toPixels(control.position));
    if (control.font)
        widget->setFont(toFont(*control.font));
    if (!control.accessibleName.empty())
        widget->setAccessibleName(toQString(control.accessibleName));
    if (!control.accessibleDescription.empty())
        widget->setAccessibleDescription(toQString(control.accessibleDescription));
    // Captions are set once the font is, so that labels measure with it.
    if (auto *label = qobject_cast<Label *>(widget)) {
        label->setDescribedFont(label->font());
        label->setCaption(control.caption);
    }
    return widget;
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
    Q_EMIT endRequested();
}

char16_t FormWindow::decimalSeparator() const
{
    // The widget's locale is the user's unless a test sets another.
    return resultSeparator(locale().decimalPoint().toStdU16String());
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
