#include "modelo390/VentanaModelo390.h"

#include "app/ErrorBaseDatos.h"
#include "components/qvControlDatos.h"
#include "platform/ui/DialogSeam.h"
#include "platform/ui/EventGuard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>

#include <algorithm>
#include <utility>

namespace {

// The boxes a question names one by one; the rest are counted.
constexpr int CasillasNombradas = 12;

// The question names what is lost (Perdida: "al cerrar la ventana") and
// asks for the action that loses it.
QString preguntaCambios(const QStringList &Casillas, const QString &Perdida, const QString &Pregunta)
{
    QString lista;
    for (int i = 0; i < Casillas.size() && i < CasillasNombradas; ++i)
        lista += QStringLiteral("\r\n    ") + Casillas[i];
    if (Casillas.size() > CasillasNombradas)
        lista += QStringLiteral("\r\n    y %1 casillas más").arg(Casillas.size() - CasillasNombradas);
    return QStringLiteral("Los cambios de estas casillas no se han confirmado y se perderán %1:%2\r\n\r\n%3")
        .arg(Perdida, lista, Pregunta);
}

// The question through the dialog seam: true for "Sí". "No" is the default
// button, and Escape answers it too.
bool confirmarCambios(QWidget *Ventana, const QString &Texto)
{
    ui::DialogRequest request;
    request.kind = QStringLiteral("ConfirmarProceso");
    request.caption = QStringLiteral("Confirmación");
    request.text = Texto;
    request.run = [&]() {
        QMessageBox pregunta(QMessageBox::Question, request.caption, Texto, QMessageBox::Yes | QMessageBox::No,
                             Ventana);
        pregunta.button(QMessageBox::Yes)->setText(QStringLiteral("&Sí"));
        pregunta.button(QMessageBox::No)->setText(QStringLiteral("&No"));
        pregunta.setDefaultButton(QMessageBox::No);
        pregunta.setEscapeButton(QMessageBox::No);
        return pregunta.exec() == QMessageBox::Yes ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    return ui::showDialog(request) == QDialog::Accepted;
}

} // namespace

void TFormVentanaModelo390::cerrarSiMostrada()
{
    if (!m_mostrada)
        return;
    m_mostrada = false;
    FormClose();
}

void TFormVentanaModelo390::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous() && !m_mostrada) {
        m_mostrada = true;
        ui::guardEvent([this] { FormShow(); });
        recordarCasillasGuardadas();
    }
}

QList<QWidget *> TFormVentanaModelo390::casillas() const
{
    QList<QWidget *> lista;
    QTabWidget *paginas = paginasCasillas();
    if (!paginas)
        return lista;
    for (QWidget *w : paginas->findChildren<QWidget *>()) {
        // A picker's own line edit is the picker.
        if (qobject_cast<QComboBox *>(w->parentWidget()))
            continue;
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w))
            lista << w;
    }
    return lista;
}

QString TFormVentanaModelo390::valorCasilla(const QWidget *Control)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(Control))
        return edit->text();
    return static_cast<const QComboBox *>(Control)->currentText();
}

void TFormVentanaModelo390::recordarCasillasGuardadas()
{
    m_guardadas.clear();
    for (const QWidget *w : casillas())
        m_guardadas.insert(w, valorCasilla(w));
}

QStringList TFormVentanaModelo390::casillasSinConfirmar() const
{
    QTabWidget *paginas = paginasCasillas();
    const auto pagina = [&](const QWidget *w) {
        for (int i = 0; i < paginas->count(); ++i)
            if (paginas->widget(i)->isAncestorOf(w))
                return i;
        return paginas->count();
    };
    QList<std::pair<int, QString>> cambiadas;
    for (const QWidget *w : casillas()) {
        const auto guardada = m_guardadas.constFind(w);
        if (guardada != m_guardadas.constEnd() && *guardada == valorCasilla(w))
            continue;
        // A date picker's own line edit is the picker, bound to its box.
        const QWidget *caja = qobject_cast<const QAbstractSpinBox *>(w->parentWidget()) ? w->parentWidget() : w;
        const QString nombre = nombreCasillaCambiada(caja);
        if (!nombre.isEmpty())
            cambiadas.append({pagina(w), nombre});
    }
    std::stable_sort(cambiadas.begin(), cambiadas.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList nombres;
    for (const auto &c : cambiadas)
        if (!nombres.contains(c.second))
            nombres << c.second;
    return nombres;
}

bool TFormVentanaModelo390::dejarCambios(QWidget *Boton, const QString &Perdida, const QString &Pregunta)
{
    // What is being typed counts: a value the box refuses keeps the window,
    // the refusal told by the box.
    QWidget *foco = QApplication::focusWidget();
    if (foco && isAncestorOf(foco) && !TqvControlDatos::SalirDelControlActivo(Boton))
        return false;
    const QStringList cambiadas = casillasSinConfirmar();
    return cambiadas.isEmpty() || confirmarCambios(this, preguntaCambios(cambiadas, Perdida, Pregunta));
}

bool TFormVentanaModelo390::dejarCerrar()
{
    return dejarCambios(nullptr, QStringLiteral("al cerrar la ventana"),
                        QStringLiteral("¿Cierra la ventana sin guardar los cambios?"));
}

bool TFormVentanaModelo390::dejarNuevaLiquidacion(QWidget *Boton)
{
    // A window not shown has no typing of the user's to keep.
    return !m_mostrada || dejarCambios(Boton, QStringLiteral("con la nueva liquidación"),
                                       QStringLiteral("¿Hace una nueva liquidación sin guardar los cambios?"));
}

void TFormVentanaModelo390::done(int result)
{
    if (m_mostrada) {
        bool cerrar = false;
        ui::guardEvent([&] { cerrar = dejarCerrar(); });
        if (!cerrar)
            return;
        m_mostrada = false;
        ui::guardEvent([this] {
            try {
                FormClose();
            } catch (const std::exception &e) {
                // The window goes whatever its closing met: a lost
                // connection is told as the loss of what was typed.
                if (!AvisoConexionPerdida(e, ExplicacionCierreSinConexion()))
                    throw;
            }
        });
    }
    QDialog::done(result);
}
