#pragma once

#include <QColor>
#include <QGroupBox>

// A group box framed with curved corners in a colour of its choice.
class TqvGroupBox : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QColor BorderColor READ BorderColor WRITE setBorderColor)
public:
    explicit TqvGroupBox(QWidget *parent = nullptr);
    explicit TqvGroupBox(const QString &caption, QWidget *parent = nullptr);

    QColor BorderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);
    int Tag() const { return m_tag; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_borderColor;
    int m_tag = 99;
};
