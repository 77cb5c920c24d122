/*
 * TqvBoton is a button drawn entirely by its own paintEvent, and it never takes the keyboard
 * focus. Each look setter stores its value and calls changed() to show the new face. With
 * autoSize, measure() fits the widget to its caption. Mouse presses and releases drive the down
 * state: it is momentary for group 0, and for a nonzero group index it is exclusive among sibling
 * TqvBotons sharing that index. click() first leaves the data box being typed in, optionally
 * focuses the associated control and sends it the key buffer, then emits Click. The paint draws
 * the face (flat, or two colour fades in the modern style), the border, the caption and one glyph
 * image.
 */
#include "components/qvBoton.h"

#include "components/qvControlDatos.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/SendKeys.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

// Fills the rectangle in 32 horizontal bands (k from 0 to 31), with the colour moving a 31st of
// the difference per band and truncated to int. For example, red going from 0 to 31 over a height
// of 62 gives a band height of 3, band k starting at top + 2k in red k, each band overlapping the
// next by a row, clamped at bottom.
void DrawColorFade(QPainter &painter, const QColor &start, const QColor &stop, int left, int top, int right,
                   int bottom)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    const int height = bottom - top;
    const double stepR = (stop.red() - start.red()) / 31.0;
    const double stepG = (stop.green() - start.green()) / 31.0;
    const double stepB = (stop.blue() - start.blue()) / 31.0;
    const int band = height / 31 + 1;
    double r = start.red(), g = start.green(), b = start.blue();
    for (int k = 0; k <= 31; ++k) {
        const int bandTop = top + k * height / 31;
        const int bandBottom = std::min(bottom, bandTop + band);
        painter.fillRect(QRect(left, bandTop, right - left, bandBottom - bandTop), QColor(int(r), int(g), int(b)));
        r += stepR;
        g += stepG;
        b += stepB;
    }
    painter.restore();
}

// Starts with the palette's button colour and a 100x23 size; hover is enabled so enter and leave
// repaint the flat border.
TqvBoton::TqvBoton(QWidget *parent)
    : QWidget(parent),
      m_color(palette().color(QPalette::Button))
{
    resize(100, 23);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void TqvBoton::changed()
{
    // Shown at once, as the face may be looked at before the next event;
    // a transparent button needs what lies behind it painted first.
    if (m_transparent || !isVisible())
        update();
    else
        repaint();
}

void TqvBoton::setCaption(const QString &caption)
{
    m_caption = caption;
    measure();
    changed();
}

void TqvBoton::setAlignment(TqvAlignment alignment)
{
    m_alignment = alignment;
    changed();
}

void TqvBoton::setLayout(TqvBotonLayout layout)
{
    m_layout = layout;
    changed();
}

void TqvBoton::setStyle(TqvBotonStyle style)
{
    // Colour fades need more than 256 colours.
    const QScreen *screen = QGuiApplication::primaryScreen();
    // A null primary screen keeps the chosen style.
    if (screen && screen->depth() <= 8)
        style = TqvBotonStyle::bsNormal;
    m_style = style;
    // The modern style always centres its content, overriding any alignment set earlier; a later
    // setAlignment can change it again.
    if (style == TqvBotonStyle::bsModern)
        m_alignment = TqvAlignment::taCenter;
    changed();
}

void TqvBoton::setGlyph(const QPixmap &glyph)
{
    m_glyph = glyph;
    // The glyph is a strip of square images side by side, so a 32x16 pixmap counts as 2 (the
    // second is used while disabled); a zero-height pixmap counts 0 and draws no glyph.
    m_numGlyphs = glyph.height() > 0 ? glyph.width() / glyph.height() : 0;
    changed();
}

void TqvBoton::setNumGlyphs(int count)
{
    m_numGlyphs = count;
    changed();
}

void TqvBoton::setDown(bool down)
{
    if (down == m_down)
        return;
    // Pressing or releasing a button of a nonzero group first releases any down sibling of the
    // same group, among the parent's direct children only; group 0 buttons never affect each
    // other.
    if (m_groupIndex != 0 && parentWidget()) {
        for (TqvBoton *other : parentWidget()->findChildren<TqvBoton *>(Qt::FindDirectChildrenOnly)) {
            if (other != this && other->m_groupIndex == m_groupIndex && other->m_down) {
                other->m_down = false;
                other->changed();
            }
        }
    }
    m_down = down;
    changed();
}

void TqvBoton::setGroupIndex(int index)
{
    m_groupIndex = index;
    changed();
}

void TqvBoton::setFlat(bool flat)
{
    m_flat = flat;
    changed();
}

void TqvBoton::setTransparent(bool transparent)
{
    m_transparent = transparent;
    if (transparent)
        update();
    else
        changed();
}

void TqvBoton::setColor(const QColor &color)
{
    m_color = color;
    changed();
}

void TqvBoton::setColorWhenDown(const QColor &color)
{
    m_colorWhenDown = color;
    changed();
}

void TqvBoton::setLightColor(const QColor &color)
{
    m_lightColor = color;
    changed();
}

void TqvBoton::setShadowColor(const QColor &color)
{
    m_shadowColor = color;
    changed();
}

void TqvBoton::setAutoSize(bool on)
{
    if (on == m_autoSize)
        return;
    // Turning autoSize off keeps the current size; turning it on fits the caption at once.
    m_autoSize = on;
    measure();
}

void TqvBoton::setWordWrap(bool on)
{
    if (on == m_wordWrap)
        return;
    m_wordWrap = on;
    measure();
    update();
}

QString TqvBoton::GetLabelText() const
{
    return m_caption;
}

// Runs only with autoSize. An empty caption is measured as one space, so the button keeps a line's
// height. When the content is right-justified, the right edge stays fixed: a button at x 10 with
// width 100 that shrinks to 60 moves to x 50. The sense of right-justified flips in a
// right-to-left layout.
void TqvBoton::measure()
{
    if (!m_autoSize)
        return;
    QString text = GetLabelText();
    if (text.isEmpty())
        text = QStringLiteral(" ");
    int flags = Qt::TextExpandTabs | Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic;
    if (m_wordWrap)
        flags |= Qt::TextWordWrap;
    const QRect measured = fontMetrics().boundingRect(rect(), flags, text);
    const int right = x() + width();
    const bool rightJustified = (m_alignment == TqvAlignment::taRightJustify) != (layoutDirection() == Qt::RightToLeft);
    m_sizeHint = measured.size();
    updateGeometry();
    resize(measured.width(), measured.height());
    if (rightJustified)
        move(right - measured.width(), y());
}

// Activo both enables and shows the button, so an inactive button is hidden; the key buffer goes
// to ControlAsociado on click.
void TqvBoton::SetParametros(const QString &Titulo, bool Activo, QWidget *ControlAsociado, const QString &BufferTeclas)
{
    setCaption(Titulo);
    setEnabled(Activo);
    setVisible(Activo);
    m_teclas = BufferTeclas;
    m_control = ControlAsociado;
}

void TqvBoton::EstablecerControl(QWidget *Nuevo_Control)
{
    // A null control clears the caption, the keys and the control, and disables the button.
    if (!Nuevo_Control) {
        Clear();
        return;
    }
    m_control = Nuevo_Control;
}

void TqvBoton::Clear()
{
    setCaption(QString());
    setEnabled(false);
    m_teclas.clear();
    m_control = nullptr;
}

void TqvBoton::click()
{
    // The box the user was typing in is left first; a value it refuses
    // stops the button.
    if (!TqvControlDatos::SalirDelControlActivo(this))
        return;
    // Keys are sent only when both a buffer and a control are set. The control takes the focus
    // first so the keys reach it; Click is emitted in either case.
    if (!m_teclas.isEmpty() && m_control) {
        m_control->setFocus();
        ui::guardEvent([this]() { ui::sendKeys(m_teclas, true); });
    }
    emit Click();
}

void TqvBoton::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // A grouped button that is already down stays down unless all buttons of the group may be up;
    // then a press releases it.
    if (m_groupIndex == 0 || !m_down)
        setDown(true);
    else if (m_allowAllUp)
        setDown(false);
}

void TqvBoton::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // The click counts only when released inside the button. A group 0 button then pops up, while
    // a grouped one stays down as the group's choice.
    if (rect().contains(event->position().toPoint()))
        click();
    if (m_groupIndex == 0)
        setDown(false);
}

void TqvBoton::mouseDoubleClickEvent(QMouseEvent *event)
{
    QWidget::mouseDoubleClickEvent(event);
    emit DblClick();
}

void TqvBoton::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_mouseOver = true;
    changed();
    emit MouseEnter();
}

void TqvBoton::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_mouseOver = false;
    changed();
    emit MouseExit();
}

void TqvBoton::paintEvent(QPaintEvent *)
{
    const int W = width();
    const int H = height();
    const bool modern = m_style == TqvBotonStyle::bsModern;
    // o shifts caption and glyph one pixel right and down while pressed, for the normal and modern
    // styles only.
    const int o = m_down && (m_style == TqvBotonStyle::bsNormal || modern) ? 1 : 0;
    const QColor face = m_down && m_colorWhenDown.isValid() ? m_colorWhenDown : m_color;

    QPainter painter(this);
    if (!m_transparent) {
        if (modern) {
            painter.fillRect(rect(), face);
            // Modern face, inset 2 pixels: the top quarter fades from the light colour to the
            // face, and the rest fades back to light.
            DrawColorFade(painter, m_lightColor, face, 2, 2, W - 2, H / 4 + o);
            DrawColorFade(painter, face, m_lightColor, 2, H / 4 + o, W - 2, H - 1);
        } else {
            painter.fillRect(rect(), face);
        }
    }

    painter.setBrush(Qt::NoBrush);
    if (modern) {
        // Inner frame in the shadow colour while down, otherwise in the face colour; the outer
        // rounded frame is always in shadow.
        painter.setPen(m_down ? m_shadowColor : face);
        painter.drawRect(1, 1, W - 3, H - 3);
        painter.setPen(m_shadowColor);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.drawRoundedRect(QRectF(0, 0, W - 1, H - 1), 3, 3);
    } else if (isEnabled() && (!m_flat || m_mouseOver || m_down)) {
        painter.setPen(m_down ? m_shadowColor : m_lightColor);
        painter.drawLine(0, H - 1, 0, 0);
        painter.drawLine(0, 0, W - 1, 0);
        painter.setPen(m_down ? m_lightColor : m_shadowColor);
        painter.drawLine(W - 1, 0, W - 1, H - 1);
        painter.drawLine(W - 1, H - 1, 0, H - 1);
    }

    QFont font = this->font();
    if (m_down && m_style == TqvBotonStyle::bsEncarta)
        font.setBold(true);
    painter.setFont(font);
    QString text = m_caption;
    if (!m_glyph.isNull() && m_glyph.height() > 0) {
        // With a glyph, one space separates the caption from it on the glyph's side; a caption
        // that is empty stays empty.
        text = m_layout == TqvBotonLayout::blGlyphLeft ? QLatin1Char(' ') + m_caption : m_caption + QLatin1Char(' ');
        if (text == QLatin1String(" "))
            text.clear();
    }
    const QFontMetrics metrics(font);
    // "&" marks the accelerator letter, drawn underlined and not measured.
    const int CW = text.isEmpty() ? 0 : metrics.size(Qt::TextShowMnemonic | Qt::TextSingleLine, text).width();
    const int CH = text.isEmpty() ? 0 : metrics.height();
    const int GH = m_glyph.isNull() ? 0 : m_glyph.height();
    // GW is the width of one image of the strip, 0 when the count is 0.
    const int GW = m_numGlyphs > 0 ? m_glyph.width() / m_numGlyphs : 0;

    int capX = 0, capY = 0, glX = 0, glY = 0;
    switch (m_layout) {
    case TqvBotonLayout::blGlyphLeft:
    case TqvBotonLayout::blGlyphRight:
        // Glyph left or right: both are centred vertically on their own. Glyph top or bottom: the
        // pair is centred as one block with the caption below or above.
        capY = (H - CH) / 2 + o;
        glY = (H - GH) / 2 + o;
        break;
    case TqvBotonLayout::blGlyphTop:
        capY = (H - CH - GH) / 2 + GH + o;
        glY = (H - CH - GH) / 2 + o;
        break;
    case TqvBotonLayout::blGlyphBottom:
        capY = (H - CH - GH) / 2 + o;
        glY = (H - CH - GH) / 2 + CH + o;
        break;
    }
    const TqvAlignment a = m_alignment;
    // Horizontal placement keeps a 4-pixel margin. For example, a centred glyph-left button with W
    // 100, CW 40 and GW 16 puts the glyph at (100-40-16)/2 = 22 and the caption at 38.
    if (m_layout == TqvBotonLayout::blGlyphLeft) {
        if (a == TqvAlignment::taLeftJustify) {
            capX = GW + 4 + o;
            glX = 4 + o;
        } else if (a == TqvAlignment::taRightJustify) {
            capX = W - 4 - CW + o;
            glX = W - 4 - CW - GW + o;
        } else {
            capX = (W - CW - GW) / 2 + GW + o;
            glX = (W - CW - GW) / 2 + o;
        }
    } else if (m_layout == TqvBotonLayout::blGlyphRight) {
        if (a == TqvAlignment::taLeftJustify) {
            capX = 4 + o;
            glX = CW + 4 + o;
        } else if (a == TqvAlignment::taRightJustify) {
            capX = W - 4 - CW - GW + o;
            glX = W - 4 - GW + o;
        } else {
            capX = (W - CW - GW) / 2 + o;
            glX = (W - CW - GW) / 2 + CW + o;
        }
    } else {
        if (a == TqvAlignment::taLeftJustify) {
            capX = 4 + o;
            glX = 4 + o;
        } else if (a == TqvAlignment::taRightJustify) {
            capX = W - 4 - CW + o;
            glX = W - 4 - GW + o;
        } else {
            capX = (W - CW) / 2 + o;
            glX = (W - GW) / 2 + o;
        }
    }

    if (!text.isEmpty()) {
        painter.save();
        // The caption is clipped inside the one-pixel border and drawn grey while disabled.
        painter.setClipRect(QRect(1, 1, W - 2, H - 2));
        painter.setPen(isEnabled() ? palette().color(QPalette::ButtonText) : QColor(0x80, 0x80, 0x80));
        painter.drawText(QRect(capX, capY, CW + 1, CH),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic, text);
        painter.restore();
    }

    if (GW > 0 && GH > 0) {
        // The second image of the strip is used while disabled, when there is one.
        const int image = isEnabled() || m_numGlyphs < 2 ? 0 : 1;
        QPixmap slice = m_glyph.copy(image * GW, 0, GW, GH);
        // The colour of the bottom-left pixel is the glyph's background.
        const QImage pixels = slice.toImage();
        const QColor background = pixels.pixelColor(0, GH - 1);
        // Every pixel of that colour is masked out, so the face shows through the glyph.
        slice.setMask(QBitmap::fromImage(pixels.createMaskFromColor(background.rgb(), Qt::MaskInColor)));
        painter.drawPixmap(glX, glY, slice);
    }
}
