// The box editing of the 2012 and 2011 return windows: the editing model
// (EdicionModelo390Anterior) runs the layout's rules over the record's
// amounts; here the boxes are read from the record, what the rules changed
// is written back, and the boxes they open, close or colour are shown so.
#include "modelo390/Modelo390Anterior.h"

#include "app/ModuloDatosModelo390.h"
#include "components/qvDBEdit.h"
#include "modelo390/PaginaCasillas.h"
#include "modelo390/PaginasModelo390.h"
#include "app/AvisosImporte.h"
#include "modelo390/engine/ReglasClaseCasilla.h"
#include "modelo390/engine/CargaModelo390Anterior.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/ComprobacionTotales.h"
#include "modelo390/engine/SumaCasillas.h"
#include "app/Varios.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/ErrorModelo390.h"
#include "modelo390/engine/LimitesCasillas.h"
#include "modelo390/engine/ProrratasModelo390_2012.h"
#include "modelo390/engine/RotulosModelo390.h"
#include "modelo390/engine/RepartoTerritorioModelo390Anterior.h"
#include "modelo390/engine/SitioCasillas.h"
#include "modelo390/engine/ValoresCasillas.h"
#include "platform/dataset/Field.h"
#include "platform/ui/EventGuard.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>

void TFormModelo390Anterior::conectarCasilla(TqvDBEdit *Edit, const Casilla &c)
{
    m_editsCasillas.insert(c.columna, Edit);
    // Every box the user can type an amount into is checked on leaving it;
    // the model runs the rules of those that have them.
    const RolCasilla rol = m_edicion->Rol(c.clave);
    if (rol == RolCasilla::Ninguno && (c.soloLectura || !LlevaImporte(c.tipo)))
        return;
    connect(Edit, &TqvDBEdit::Enter, this, ui::guarded([this, Edit] { entrarCasilla(Edit); }));
    // Closing the window closes the pages first: the box then left has
    // nothing to recompute.
    connect(Edit, &TqvDBEdit::Exit, this, ui::guarded([this, Edit](const QString &Texto) {
                if (Edit->Field())
                    salirCasilla(Edit, Texto);
            }));
    if (rol == RolCasilla::CuotasTerritorioComun || rol == RolCasilla::EntregaExenta) {
        m_tecladoImporte.insert(Edit);
        Edit->installEventFilter(this);
    }
}

bool TFormModelo390Anterior::teclaImporte(QObject *Edit, QKeyEvent *Tecla)
{
    if (!m_tecladoImporte.contains(Edit) || Tecla->text().isEmpty())
        return false;
    // Control keys (Enter, Backspace, Tab) move and edit as in any box.
    const QChar tecleada = Tecla->text().at(0);
    if (!tecleada.isPrint())
        return false;
    const QChar tecla = TeclaImporteAnterior(tecleada);
    if (tecla.isNull())
        return true;
    if (tecla == tecleada)
        return false;
    static_cast<TqvDBEdit *>(Edit)->insert(QString(tecla));
    return true;
}

void TFormModelo390Anterior::entrarCasilla(TqvDBEdit *Edit)
{
    const Casilla *c = m_diseno.catalogo.buscarColumna(Edit->DataField());
    const ds::Field *campo = Edit->Field();
    if (c)
        m_edicion->Entrar(c->clave,
                          campo && !campo->isNull() ? std::optional<double>(importeCampo(*campo)) : std::nullopt,
                          campo ? valorCasilla(*c, campo->value()) : QVariant());
}

void TFormModelo390Anterior::salirCasilla(TqvDBEdit *Edit, const QString &Texto)
{
    const Casilla *c = m_diseno.catalogo.buscarColumna(Edit->DataField());
    if (!c)
        return;
    const bool enEdicion = ds::isEditState(m_registro.state());
    // Leaving box 110 re-adds the volume and leaves the record being edited.
    if (m_edicion->Rol(c->clave) == RolCasilla::Volumen)
        editarRegistro();
    AspectoCasillas aspecto;
    aplicarReglas([&](ValoresCasillas &v) { aspecto = m_edicion->Salir(c->clave, Texto, v, enEdicion); });
    mostrarAspecto(aspecto);
}

void TFormModelo390Anterior::mostrarAspecto(const AspectoCasillas &Aspecto)
{
    // The layout files only its XML document.
    MostrarAspectoCasillas(Aspecto, m_diseno.catalogo, m_editsCasillas, FicheroXml);
}

ValoresCasillas TFormModelo390Anterior::leerValores() const
{
    ValoresCasillas valores;
    for (const Casilla &c : m_diseno.catalogo.casillas()) {
        valores.asignar(c.clave, valorCasilla(c, m_registro.fieldByName(c.columna).value()));
    }
    return valores;
}

void TFormModelo390Anterior::escribirValores(const ValoresCasillas &Valores)
{
    // Every field's value is made first: one the record cannot take stops
    // the write before any field changes.
    std::vector<std::pair<ds::Field *, QVariant>> cambios;
    for (const Casilla &c : m_diseno.catalogo.casillas()) {
        if (!Valores.contiene(c.clave))
            continue;
        ds::Field &campo = m_registro.fieldByName(c.columna);
        QVariant valor = valorCampo(c, Valores.valor(c.clave));
        if (!mismoValor(c, campo.value(), valor))
            cambios.emplace_back(&campo, std::move(valor));
    }
    for (auto &[campo, valor] : cambios) {
        editarRegistro();
        campo->setValue(valor);
    }
}

void TFormModelo390Anterior::aplicarReglas(const std::function<void(ValoresCasillas &)> &Reglas)
{
    // The editing rules leave the values as they were when they refuse (the
    // box left back at its value), which is what is written then.
    ValoresCasillas valores = leerValores();
    try {
        Reglas(valores);
    } catch (...) {
        escribirValores(valores);
        throw;
    }
    escribirValores(valores);
}

void TFormModelo390Anterior::declaracionAbierta()
{
    mostrarAspecto(m_edicion->DeclaracionAbierta(leerValores()));
}

void TFormModelo390Anterior::liquidacionCargada(const ResultadoPagina6 &Resultado)
{
    mostrarAspecto(m_edicion->NuevaLiquidacion(leerValores(), Resultado));
}

void TFormModelo390Anterior::comprobarImportes() const
{
    const ValoresCasillas valores = leerValores();
    // A figure in a box the file has no place for, stored before the window
    // closed it.
    ComprobarSitioCasillas(
        m_diseno.catalogo, FicheroXml, [&](const Casilla &c) { return valores.valor(c.clave); },
        [this](const Casilla &c) { return nombreCampo(c.columna); });
    ComprobarImportesModelo390Anterior(m_diseno.catalogo, valores);
    // The totals of pages 2 to 4 and, without a territory split, the annual
    // settlement: the sums of the boxes filed.
    const bool reparto = HayRepartoTerritorioAnterior(valores, m_edicion->Trabajo().ComCuotasEjercicioAnteriorTC);
    ComprobarTotalesCasillas(
        m_diseno.catalogo, [&](const ClaveCasilla &c) { return valores.importe(c); }, Decimales,
        [&](const SumaCasillas &s) { return TotalComprobadoModelo390Anterior(s, reparto); },
        [this](const ClaveCasilla &c) {
            return CasillaAbiertaEnVentana(c, m_diseno.catalogo, m_editsCasillas, m_pageControl);
        });
    ComprobarTextosModelo390Anterior(
        m_diseno.catalogo, m_registro.layout(), [this](int Campo) { return m_registro.fields().at(Campo)->value(); },
        [this](const QString &Campo) { return nombreCampo(Campo); });
    // Every box by its kind's rule: a tax id valid and written with its
    // letters and digits, a pro-rata type "G", "E" or nothing, a text the
    // database and the document hold. The taxpayer's own id is the
    // company's, shown as its record holds it.
    for (const QLineEdit *e : findChildren<QLineEdit *>()) {
        if (m_nifs.contains(qobject_cast<TqvDBEdit *>(const_cast<QLineEdit *>(e))))
            continue;
        if (const std::optional<QString> rechazo = RechazoClase(ClaseDeEdit(e), NombreDeEdit(e), e->text()))
            throw ErrorModelo390(rechazo->toStdString());
    }
    // The boxes kept apart from the record: a stored text longer than its
    // element shows whole (mostrarTextoGuardado) and is refused here.
    for (const QLineEdit *e : m_libres) {
        const int ancho = anchoLibre(e->objectName());
        if (ancho > 0 && e->text().size() > ancho)
            throw ErrorModelo390(MensajeTextoLargo(NombreDeEdit(e), e->text(), ancho).toStdString());
    }
}

void TFormModelo390Anterior::comprobarCasillasPresentadas(
    const std::function<std::optional<FaltaCasillaXml>(const QString &Casilla)> &Falta) const
{
    // A box by its key: a bound one's field, else its control's name.
    const auto clave = [](const QLineEdit *e) {
        const auto *enlazado = qobject_cast<const TqvDBEdit *>(e);
        return enlazado ? enlazado->DataField() : e->objectName();
    };
    // The box a step names is one the user can type in: of two bound to
    // one field, the open one.
    const auto nombre = [&](const QString &Clave) {
        const QLineEdit *hallado = nullptr;
        for (const QLineEdit *e : findChildren<QLineEdit *>())
            if (!Clave.isEmpty() && clave(e) == Clave && (!hallado || (e->isEnabled() && !hallado->isEnabled())))
                hallado = e;
        return hallado ? NombreDeEdit(hallado) : nombreCampo(Clave);
    };
    const auto minuscula = [](QString Nombre) {
        if (Nombre.startsWith(QLatin1String("La ")))
            Nombre[0] = QLatin1Char('l');
        return Nombre;
    };
    for (int i = 0; i < m_pageControl->count(); ++i) {
        if (!m_pageControl->isTabVisible(i))
            continue;
        QWidget *pagina = m_pageControl->widget(i);
        for (const QLineEdit *e : pagina->findChildren<QLineEdit *>()) {
            // The edit inside a list is the list's; the taxpayer's own id
            // and name are the company's.
            if (qobject_cast<QComboBox *>(e->parentWidget()) || !e->isEnabled() || e->isReadOnly()
                || !e->isVisibleTo(pagina) || e->text().trimmed().isEmpty() || clave(e).isEmpty()
                || m_nifs.contains(qobject_cast<TqvDBEdit *>(const_cast<QLineEdit *>(e))))
                continue;
            // An amount of 0 is no figure to file.
            const ClaseCasilla clase = ClaseDeEdit(e);
            if (clase == ClaseCasilla::Importe || clase == ClaseCasilla::Porcentaje) {
                QString numero = e->text().trimmed();
                numero.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
                bool leido = false;
                if (numero.toDouble(&leido) == 0 && leido)
                    continue;
            }
            const std::optional<FaltaCasillaXml> falta = Falta(clave(e));
            if (!falta)
                continue;
            const QString casilla = NombreDeEdit(e);
            QString texto;
            if (falta->sinElemento)
                texto = QStringLiteral("%1 no se presenta: el fichero de este ejercicio no tiene sitio para ella. "
                                       "Vacíe la casilla.")
                            .arg(casilla);
            else if (!falta->literal.isEmpty())
                texto = QStringLiteral("%1 no se presenta sin \"%2\" en %3: márquela, o vacíe %4.")
                            .arg(casilla, falta->literal, minuscula(nombre(falta->falta.casilla)), minuscula(casilla));
            else
                texto = QStringLiteral("%1 no se presenta sin %2: escríbala, o vacíe %3.")
                            .arg(casilla, minuscula(nombre(falta->falta.casilla)), minuscula(casilla));
            throw RechazoModelo390(texto.toStdString());
        }
    }
}

QString TFormModelo390Anterior::nombreCampo(const QString &Campo) const
{
    // A box of the form by its number; another by the caption beside its
    // edit on its row.
    const ClaveCasilla clave = claveCampo(Campo);
    const Casilla *c = m_diseno.catalogo.buscarColumna(Campo);
    if (c && c->clave.casilla != Campo)
        return NombreCasilla(clave.pagina, clave.casilla);
    if (const QString fila = nombreFila(Campo, clave.pagina); !fila.isEmpty())
        return fila;
    return nombreEdit(control<QWidget>(QStringLiteral("qvDBEdit_") + Campo), clave.pagina, Campo);
}

QString TFormModelo390Anterior::nombreFila(const QString &Campo, int Pagina) const
{
    // A box without a number of its own whose caption prints another box's
    // number (84 is printed twice on page 6): by that number, its row's
    // caption and its section, which tell it from the other.
    QString seccion;
    for (const RotuloFila &r : m_diseno.rotulos) {
        if (r.pagina != Pagina)
            continue;
        if (!r.seccion.isEmpty())
            seccion = r.seccion;
        if (r.casilla != Campo || r.rotulo.isEmpty())
            continue;
        QString numero;
        if (const auto *edit = dynamic_cast<const TqvControlDatos *>(control<QWidget>(QStringLiteral("qvDBEdit_") + Campo));
            edit && edit->Etiqueta1())
            numero = edit->Etiqueta1()->text().trimmed();
        // Only a box that prints another box's number needs more than its
        // caption beside it.
        if (numero.isEmpty() || !numero.at(0).isDigit())
            return {};
        QString nombre = numero + QStringLiteral(" \"%1\"").arg(r.rotulo);
        if (!seccion.isEmpty())
            nombre += QStringLiteral(" (%1)").arg(seccion);
        return NombreCasilla(Pagina, nombre);
    }
    return {};
}

QString TFormModelo390Anterior::nombreCasillaCambiada(const QWidget *Control) const
{
    // A bound box by its field (the taxpayer's strip of every page as the
    // box of page 1); the activity and key pickers put their choice into
    // boxes, which are named.
    if (const auto *enlazada = dynamic_cast<const TqvControlDatos *>(Control); enlazada && !enlazada->DataField().isEmpty()) {
        const QString campo = enlazada->DataField();
        const Casilla *c = m_diseno.catalogo.buscarColumna(campo);
        if (c && c->clave.casilla != campo)
            return nombreCampo(campo);
        if (const QString fila = c ? nombreFila(campo, c->clave.pagina) : QString(); !fila.isEmpty())
            return fila;
        // By the caption of the field's first box: the strips of pages 2
        // to 8 repeat page 1's.
        for (int i = 0; i < m_pageControl->count(); ++i)
            for (const QWidget *w : m_pageControl->widget(i)->findChildren<QWidget *>()) {
                const auto *otra = dynamic_cast<const TqvControlDatos *>(w);
                if (otra && otra->DataField() == campo)
                    return nombreEdit(w, i + 1, campo);
            }
    }
    const auto *edit = qobject_cast<const QLineEdit *>(Control);
    if (!edit)
        return QString();
    // A pro-rata row's box by its number, as its notices name it.
    if (CasillaProrrataModelo390_2012(Control->objectName()).pagina != 0)
        return NombreDeEdit(edit);
    return nombreEdit(Control, 0, Control->objectName());
}

QString TFormModelo390Anterior::nombreEdit(const QWidget *Edit, int Pagina, const QString &SinRotulo) const
{
    for (int i = 0; Edit && Pagina == 0 && i < m_pageControl->count(); ++i)
        if (m_pageControl->widget(i)->isAncestorOf(Edit))
            Pagina = i + 1;
    const QString rotulo = RotuloDeEdit(Edit);
    return NombreCasilla(Pagina, rotulo.isEmpty() ? SinRotulo : rotulo);
}

void TFormModelo390Anterior::mostrarTextoGuardado(QLineEdit *Edit, const QString &Texto)
{
    // The box's own limit would cut it without a word.
    if (Texto.size() > Edit->maxLength())
        Edit->setMaxLength(Texto.size());
    Edit->setText(Texto);
}

void TFormModelo390Anterior::sumarVolumen()
{
    aplicarReglas([this](ValoresCasillas &v) { m_edicion->Confirmar(v); });
}

double TFormModelo390Anterior::ACompensar()
{
    return CompensacionLibroAnterior(*m_datos.qConsultas.database(), *m_datos.qConsultas.transaction());
}

ClaveCasilla TFormModelo390Anterior::claveCampo(const QString &Campo) const
{
    const Casilla *c = m_diseno.catalogo.buscarColumna(Campo);
    return c ? c->clave : ClaveCasilla{0, Campo};
}
