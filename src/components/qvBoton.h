#pragma once

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QPainter;

enum class TqvBotonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum class TqvBotonStyle { bsNormal, bsEncarta, bsModern };
enum class TqvAlignment { taLeftJustify, taRightJustify, taCenter };

// Fills the rectangle (right and bottom edges excluded) with 32 horizontal
// bands fading from one colour to the other.
void DrawColorFade(QPainter &painter, const QColor &start, const QColor &stop, int left, int top, int right,
                   int bottom);

// The push button of every window: it paints itself (flat or bevelled face,
// caption and glyph, pressed look, a face of two colour fades in the modern
// style), takes no keyboard focus, latches like a radio button when grouped,
// and may type a keystroke macro into an associated control when clicked.
class TqvBoton : public QWidget {
    Q_OBJECT
public:
    explicit TqvBoton(QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    TqvAlignment Alignment() const { return m_alignment; }
    void setAlignment(TqvAlignment alignment);
    TqvBotonLayout Layout() const { return m_layout; }
    void setLayout(TqvBotonLayout layout);
    TqvBotonStyle Style() const { return m_style; }
    void setStyle(TqvBotonStyle style);
    const QPixmap &Glyph() const { return m_glyph; }
    // The picture is copied; NumGlyphs becomes width / height.
    void setGlyph(const QPixmap &glyph);
    int NumGlyphs() const { return m_numGlyphs; }
    void setNumGlyphs(int count);
    bool Down() const { return m_down; }
    void setDown(bool down);
    int GroupIndex() const { return m_groupIndex; }
    void setGroupIndex(int index);
    bool AllowAllUp() const { return m_allowAllUp; }
    void setAllowAllUp(bool on) { m_allowAllUp = on; }
    bool Flat() const { return m_flat; }
    void setFlat(bool flat);
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool transparent);
    QColor Color() const { return m_color; }
    void setColor(const QColor &color);
    // Invalid: the face keeps Color when down.
    QColor ColorWhenDown() const { return m_colorWhenDown; }
    void setColorWhenDown(const QColor &color);
    QColor LightColor() const { return m_lightColor; }
    void setLightColor(const QColor &color);
    QColor ShadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor &color);
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    bool WordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);

    // The keystroke macro typed into Control when the button is clicked.
    QString Teclas() const { return m_teclas; }
    void setTeclas(const QString &keys) { m_teclas = keys; }
    QWidget *Control() const { return m_control; }

    void SetParametros(const QString &Titulo, bool Activo, QWidget *ControlAsociado, const QString &BufferTeclas);
    void EstablecerControl(QWidget *Nuevo_Control);
    void Clear();
    virtual QString GetLabelText() const;

    bool MouseOver() const { return m_mouseOver; }
    // Layouts keep the button at the size it was made or measured to.
    QSize sizeHint() const override { return m_sizeHint; }
    // As a click of the mouse: the focused data-aware control is left (a
    // refusal ends the click there), then the macro, then Click.
    void click();

signals:
    void Click();
    void DblClick();
    void MouseEnter();
    void MouseExit();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void changed();
    void measure();

    QString m_caption;
    TqvAlignment m_alignment = TqvAlignment::taLeftJustify;
    TqvBotonLayout m_layout = TqvBotonLayout::blGlyphLeft;
    TqvBotonStyle m_style = TqvBotonStyle::bsNormal;
    QPixmap m_glyph;
    int m_numGlyphs = 0;
    bool m_down = false;
    int m_groupIndex = 0;
    bool m_allowAllUp = false;
    bool m_flat = false;
    bool m_transparent = false;
    QColor m_color;
    QColor m_colorWhenDown;
    QColor m_lightColor = Qt::white;
    QColor m_shadowColor = Qt::black;
    bool m_autoSize = false;
    bool m_wordWrap = false;
    QString m_teclas;
    QPointer<QWidget> m_control;
    bool m_mouseOver = false;
    QSize m_sizeHint{100, 23};
};
