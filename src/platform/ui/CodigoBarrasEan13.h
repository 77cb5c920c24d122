#pragma once

#include <QWidget>

// An EAN-13 symbol drawn by zint from the digits it is given. Twelve digits
// get their check digit; thirteen must carry the right one. Any other text,
// or one zint refuses, draws an empty frame and keeps zint's message.
class CodigoBarrasEan13 : public QWidget {
    Q_OBJECT
public:
    explicit CodigoBarrasEan13(QWidget *parent = nullptr);
    ~CodigoBarrasEan13() override;

    void setDigitos(const QString &digitos);
    const QString &digitos() const { return m_digitos; }
    // Whether the digits gave a symbol, and zint's message when they did not.
    bool valido() const { return !m_barras.isEmpty(); }
    const QString &error() const { return m_error; }
    // The text zint printed under the bars (the 13 digits).
    QString textoLegible() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Texto {
        QPointF posicion;
        double tamano;
        QString texto;
    };
    QString m_digitos;
    QString m_error;
    QList<QRectF> m_barras;
    QList<Texto> m_textos;
    QSizeF m_tamano;
};
