#pragma once

#include "components/qvScanSql.h"

#include "components/qvDialogo.h"
#include <QStringList>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class TqvDBGrid;
class TqvIBQuery;
class TqvRadioGroup;

namespace ds {
class DataSource;
class Params;
} // namespace ds

namespace fb {
class Database;
class Transaction;
} // namespace fb

// What the lookup edit hands the search window: its options, its statement
// and column layout, the typed text and the suite's auxiliary data.
struct TqvScanParametros {
    bool Compras = false;
    bool TablaArticulos = false;
    bool TablaClientes = false;
    bool ValoresRepetidos = false;
    bool UsarEmpresa = false;
    bool UsarGrupoEmpresas = false;
    int ValorGrupoEmpresas = 0;
    int Modo = 0; // 0 code, 1 name prefix, 2 name anywhere
    QStringList Sql;
    QStringList FormatoCampos;       // "FIELD@WIDTH@TITLE" per column
    QStringList OrigenFormatoCampos; // the other searches' fields, by line
    QString TextoBusqueda;
    QString Caption;
    fb::Database *Database = nullptr;
    fb::Transaction *Transaccion = nullptr;
    const ds::Params *Parametros = nullptr;
    bool VentanaGrande = true;
    bool FuncionamientoGrande = false;
    bool ControlEnRejilla = false;
    bool ContarRegistros = true;
    bool UsarDatosAuxiliares = false;
    QString CodigoTarifaVentas, NombreTarifaVentas;
    QString CodigoTarifaCliente, NombreTarifaCliente;
    QString CodigoAlmacen, NombreAlmacen;
    int CaracteresIgnorar = 0;
};

// The modal search window of the lookup edit: lists the rows of its
// statement that match the typed text by code (F2), name prefix (F4) or name
// anywhere (F5), counts them, sorts by a column title, and closes with OK on
// the chosen row, which the caller reads from ResultQuery().
class TqvScan : public TqvDialogo {
    Q_OBJECT
public:
    using F6Event = std::function<void(QObject *sender, const QString &codigo)>;

    explicit TqvScan(QWidget *parent = nullptr);
    ~TqvScan() override;

    void Inicializar(const TqvScanParametros &parametros);
    // Sizes the window, sets the search field and caption and loads the
    // rows: what showing the window does, before it appears.
    void Preparar();

    // Stays open after OK, on the chosen row.
    TqvIBQuery *ResultQuery() const { return m_query.get(); }
    // Sorts the result on a field of its own (columns separated by commas);
    // any other text is refused with its message.
    void OrdenarQuery(bool Ascendente, const QString &Campo);
    void PulsarBoton(int Modo);

    int Modo() const { return m_modo; }
    int Long() const { return m_long; }
    bool AutoScan() const { return m_autoScan; }
    QString CampoBusqueda() const { return m_campoBusqueda; }
    QString ColumnaNombre() const { return m_partes.ColumnaNombre; }

    F6Event OnBotonF6Click;

    QLineEdit *wwIncrementalSearchScan;
    QToolButton *SBF2, *SBF4, *SBF5;
    QLabel *LabelF2, *LabelF4, *LabelF5;
    QComboBox *ComboBoxOtrasBusquedas;
    QLabel *LabelOtrasBusquedas;
    QCheckBox *CheckBoxDescatalogados;
    QCheckBox *chkDesactivarAutoscan;
    TqvRadioGroup *RGTarifaVentas;
    QLabel *LabelAlmacenStock;
    TqvDBGrid *qvDBGridScan;
    QLabel *StaticTextNumeroRegistros;
    QPushButton *BotonF6;
    QLabel *LabelComodin;
    QPushButton *BotonAceptar, *BotonCancelar;
    QMenu *PopupMenuScan;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void MostrarDatos();
    void MontarSql();
    void CargarOrigin();
    void GestionErrorMostrarScan(const QString &texto);
    void ponerCaption();
    void ponerCampoBusqueda();
    void posicionar();
    void otraBusqueda(int indice);
    void busquedaAutomatica(const QString &texto);
    void tituloPulsado(int columna);
    void elegirTarifa();
    QString campoColumna(int columna) const;
    QStringList camposPermitidos() const;

    std::unique_ptr<TqvIBQuery> m_query;
    std::unique_ptr<TqvIBQuery> m_count;
    std::unique_ptr<ds::DataSource> m_source;
    std::unique_ptr<ds::Params> m_parametros;
    TqvScanParametros m_p;
    TqvPartesConsulta m_partes;
    TqvSentenciaBusqueda m_sentencia;
    QStringList m_formatoCamposQuery; // the columns in grid format
    QStringList m_origenFormatoCamposQuery;
    bool m_origenDado = false;
    QString m_textoBusqueda;
    QString m_auxTecleado;
    QString m_campoBusqueda;
    QString m_campoOrdenar;
    QString m_codigoTarifaVentas, m_codigoTarifaCliente;
    int m_modo = 0;
    int m_long = 0;
    bool m_autoScan = true;
    bool m_primeraVez = true;
    bool m_cargando = false;
};
