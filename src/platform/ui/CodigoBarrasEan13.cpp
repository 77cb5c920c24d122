/*
 * Widget that turns 12 or 13 digits into an EAN-13 symbol through zint and paints it. setDigitos
 * checks the digits, encodes them into a vector symbol, and copies its bars and human-readable
 * strings into m_barras and m_textos, or records an error text. paintEvent scales those shapes to
 * fit the widget and centres them. textoLegible joins the stored strings.
 */
#include "platform/ui/CodigoBarrasEan13.h"

#include <QPainter>

#include <zint.h>

#include <memory>

namespace {

// Deleter for unique_ptr, so the symbol is freed on every return from setDigitos.
struct BorrarSimbolo {
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};

} // namespace

CodigoBarrasEan13::CodigoBarrasEan13(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CodigoBarrasEan13::~CodigoBarrasEan13() = default;

void CodigoBarrasEan13::setDigitos(const QString &digitos)
{
    // Skips the work only when the digits are unchanged and either valido() holds or an error is
    // already recorded.
    if (digitos == m_digitos && (valido() || !m_error.isEmpty()))
        return;
    m_digitos = digitos;
    m_barras.clear();
    m_textos.clear();
    m_error.clear();
    m_tamano = {};
    // toLatin1 turns characters outside Latin-1 into '?', which then fails the digit test.
    const QByteArray datos = digitos.toLatin1();
    bool soloDigitos = !datos.isEmpty();
    for (char c : datos)
        soloDigitos = soloDigitos && c >= '0' && c <= '9';
    // For example, "590123412345" (12 digits) passes, while "59012341234" (11 digits) or
    // "5901234a2345" is refused.
    if (!soloDigitos || (datos.size() != 12 && datos.size() != 13)) {
        m_error = QStringLiteral("Se necesitan 12 o 13 dígitos");
        update();
        return;
    }
    std::unique_ptr<zint_symbol, BorrarSimbolo> simbolo(ZBarcode_Create());
    simbolo->symbology = BARCODE_EANX;
    // Asks zint for the readable digits as vector strings, which end up in m_textos.
    simbolo->show_hrt = 1;
    const int resultado =
        ZBarcode_Encode(simbolo.get(), reinterpret_cast<const unsigned char *>(datos.constData()), int(datos.size()));
    // Buffer_Vector, with rotation 0, builds the shapes read below. If encoding or that step
    // fails, zint's errtxt becomes the error.
    if (resultado >= ZINT_ERROR || ZBarcode_Buffer_Vector(simbolo.get(), 0) >= ZINT_ERROR) {
        m_error = QString::fromLatin1(simbolo->errtxt);
        update();
        return;
    }
    const zint_vector *v = simbolo->vector;
    // Sizes are in zint's units and are scaled in paintEvent.
    m_tamano = QSizeF(v->width, v->height);
    for (const zint_vector_rect *r = v->rectangles; r; r = r->next)
        m_barras << QRectF(r->x, r->y, r->width, r->height);
    for (const zint_vector_string *s = v->strings; s; s = s->next)
        m_textos.append({QPointF(s->x, s->y), s->fsize,
                         QString::fromLatin1(reinterpret_cast<const char *>(s->text), s->length)});
    update();
}

QString CodigoBarrasEan13::textoLegible() const
{
    QString texto;
    for (const Texto &t : m_textos)
        texto += t.texto;
    return texto;
}

QSize CodigoBarrasEan13::sizeHint() const
{
    return {220, 110};
}

void CodigoBarrasEan13::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!valido() || m_tamano.isEmpty()) {
        p.setPen(Qt::lightGray);
        // The -1 adjustment keeps the right and bottom edges of the frame inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    // zint's units scaled to the widget, keeping the symbol's proportions.
    const double escala = std::min(width() / m_tamano.width(), height() / m_tamano.height());
    // Example: a 100×50 symbol in a 300×110 widget gives a scale of min(3, 2.2) = 2.2, so 220
    // units wide, offset (300 − 220) / 2 = 40.
    p.translate((width() - m_tamano.width() * escala) / 2, (height() - m_tamano.height() * escala) / 2);
    p.scale(escala, escala);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (const QRectF &r : m_barras)
        p.drawRect(r);
    p.setPen(Qt::black);
    for (const Texto &t : m_textos) {
        QFont fuente = font();
        // zint's size is truncated to whole pixels, with a minimum of 1.
        fuente.setPixelSize(std::max(1, int(t.tamano)));
        p.setFont(fuente);
        const double ancho = QFontMetricsF(fuente).horizontalAdvance(t.texto);
        // zint places a string by its centre and baseline.
        p.drawText(QPointF(t.posicion.x() - ancho / 2, t.posicion.y()), t.texto);
    }
}
