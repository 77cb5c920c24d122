#pragma once

#include "components/qvControlDatos.h"

#include <QFlags>
#include <QLineEdit>
#include <QStringList>

#include <functional>
#include <memory>

class QToolButton;
class TqvIBQuery;
class TqvRxMemoryData;

namespace ds {
class Params;
class Param;
} // namespace ds

namespace fb {
class Database;
class Transaction;
} // namespace fb

// The suite's data the search window shows for the articles table.
struct TDatosAuxiliares {
    QString CodigoTarifaVentas, NombreTarifaVentas;
    QString CodigoTarifaCliente, NombreTarifaCliente;
    QString CodigoAlmacen, NombreAlmacen;
};

// A text edit with a button that looks a code up in a table: the button or
// F2, F4, F5 open the search window, and leaving the edit with a typed code
// looks it up without a window. The row found goes, with all its columns,
// into DataSetResultado, and OnConfirmarCambios tells the window, which
// reads the columns it needs. It may also be bound to a dataset's field.
//
// SQL: line 0 "SELECT CODE," (the code column, also the first column), line
// 1 the name column, a "FROM TABLE [ALIAS]" line, optional condition lines,
// optional lines holding "GROUP " and "ORDER ".
class TqvDBEditLookup : public QLineEdit, public TqvControlDatos {
    Q_OBJECT
public:
    enum TOpcion {
        Filtrar_por_Grupo_de_Empresas = 0x1,
        Filtrar_por_Empresa = 0x2,
        Incluir_Valores_Repetidos = 0x4,
        Es_Compras = 0x8,
        Es_Tabla_Articulos = 0x10,
        Es_Tabla_Clientes = 0x20,
        Usar_Datos_Auxiliares = 0x40,
    };
    Q_DECLARE_FLAGS(TConjuntoOpciones, TOpcion)
    enum TSide { sbLeft, sbRight };
    using Event = std::function<void(TqvDBEditLookup &)>;
    using F6Event = std::function<void(QObject *sender, const QString &codigo)>;

    explicit TqvDBEditLookup(QWidget *parent = nullptr);
    ~TqvDBEditLookup() override;

    fb::Database *DataBase() const { return m_database; }
    void setDataBase(fb::Database *database) { m_database = database; }
    // The transaction its queries run in.
    fb::Transaction *Transaccion() const { return m_transaccion; }
    void setTransaccion(fb::Transaction *transaction) { m_transaccion = transaction; }

    QStringList SQL() const { return m_sql; }
    void setSQL(const QStringList &lines);
    ds::Params &ParametrosSQL() { return *m_parametros; }
    // The parameter of ParametrosSQL of that name (added when missing).
    ds::Param *ParamByName(const QString &name);

    QStringList FormatoCampos() const { return m_formatoCampos; }
    void setFormatoCampos(const QStringList &lines) { m_formatoCampos = lines; }
    QStringList OrigenFormatoCampos() const { return m_origenFormatoCampos; }
    void setOrigenFormatoCampos(const QStringList &lines) { m_origenFormatoCampos = lines; }

    TConjuntoOpciones OpcionesBusqueda() const { return m_opciones; }
    // Of each exclusive pair (articles and customers, company and group) a
    // member given alone stays; both given together leave both out.
    void setOpcionesBusqueda(TConjuntoOpciones opciones);
    int ValorGrupoEmpresas = 0;
    TDatosAuxiliares Datos_Auxiliares;
    QString Caption_Ventana;
    bool Ventana_Scan_Grande = true;
    bool Funcionamiento_Grande = false;
    bool Control_En_Rejilla = false;
    bool Contar_Registros_Seleccion = true;
    int Caracteres_Ignorar_Busqueda_F2 = 0;
    bool AutoScan = false;
    // A text the window places in the edit that names no row ("Nuevo
    // Filtro"): a search window opened from it starts from every row.
    QString Texto_Sin_Valor;

    // The chosen row: one record with the query's columns, open while
    // OnConfirmarCambios runs.
    TqvRxMemoryData *DataSetResultado() const { return m_resultado.get(); }

    int WidthButton() const { return m_anchoBoton; }
    // 1 to 74; anything else is ignored.
    void setWidthButton(int width);
    bool VisibleButton() const { return m_botonVisible; }
    void setVisibleButton(bool visible);
    TSide Side() const { return m_side; }
    void setSide(TSide side);
    QToolButton *Boton() const { return m_boton; }

    // Opens the search window in mode Tecla (0 code, 1 name prefix, 2 name
    // anywhere); nothing happens when the edit is read-only.
    void Scan(int Tecla);
    void CargarDataSetResultado(TqvIBQuery *Origen);
    void CargarDataSetResultadoSinVentana(const QString &TextoBusqueda, bool Ejecutar_ConfirmarCambios);
    // Whether a row has been loaded since the edit was entered.
    bool FilaCargada() const { return m_cargado; }

    Event OnButtonClick;
    Event OnConfirmarCambios;
    F6Event OnBotonF6Click;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void showField() override;
    void enlaceCambiado() override;
    bool puedeBuscar() const;
    void botonPulsado();
    void autoCompletar();
    void DoConfirmarCambios();
    void colocarBoton();
    void confirmar();

    fb::Database *m_database = nullptr;
    fb::Transaction *m_transaccion = nullptr;
    QStringList m_sql;
    std::unique_ptr<ds::Params> m_parametros;
    QStringList m_formatoCampos, m_origenFormatoCampos;
    TConjuntoOpciones m_opciones;
    std::unique_ptr<TqvIBQuery> m_query;
    std::unique_ptr<TqvRxMemoryData> m_resultado;
    QToolButton *m_boton;
    int m_anchoBoton = 16;
    bool m_botonVisible = true;
    TSide m_side = sbRight;
    int m_contador = 0; // auto-completion position
    bool m_cargado = false;
    bool m_parcial = false; // partial-key matching while auto-completing
    bool m_showing = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TqvDBEditLookup::TConjuntoOpciones)
