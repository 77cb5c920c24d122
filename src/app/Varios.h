#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

class QWidget;
class TqvFormContainer;
class TqvIBQuery;

namespace ds {
class Field;
}

// The program-wide globals set at start-up and the routines every part of
// the program shares: rounding, number and date texts, Spanish tax ids,
// names for the agency's files, the display handler of described fields,
// printers, help pages, settings and back navigation.

// --- Globals ---
extern int UsuarioActivo;      // the current user's id (argument 2)
extern int Decimales;          // decimals of every amount of the company
extern int NivelAccesoUsuario; // the user's access level for field display; 0, nothing changes it
extern QString NombreUsuario;  // nothing assigns it: empty for the whole run
// The main window's form container, where IrAtras works; the shell sets it.
extern TqvFormContainer *ContenedorPrincipal;

// --- Amounts, numbers and dates ---
// Valor rounded half away from zero to Decimales places: trunc(Valor / p + h)
// * p with p = 10^-Decimales as a double and h = +-0.5, the division and the
// addition in extended precision. A value just below a half in that
// precision goes down: (0.125, 2) is 0.12, (1.005, 2) is 1.0. An amount
// whose quotient the 64-bit truncation cannot hold (or one not finite) is
// never wrapped round: ErrorRedondeo (app/RedondeoExtendido.h), which the
// caller reports.
double Redondear(double Valor, int Decimales);
// The display mask of amounts: "#,##0." and the decimals; "#,###" for none
// (which shows zero as an empty text).
QString Formato(int decimales);
// Month/day/year without leading zeros (12/25/2020), for SQL date literals.
QString Fecha00h(const QDate &Fecha);
// Day/month/year without leading zeros (25/12/2020).
QString Fecha00hSP(const QDate &Fecha);
// The number's decimal text with "0" in front up to Posiciones characters
// (the zeros go before a sign: -5 in 4 is "00-5"); longer texts unchanged.
QString FormatearEntero_A_N_Posiciones(int Numero, int Posiciones);
// Every character equal to CarOrig (one character) replaced by CarCambio,
// which may be empty.
QString CadCambioCar(const QString &Cadena, const QString &CarOrig, const QString &CarCambio);
// Whether the text, trimmed, holds only "0123456789,.+-E" and reads as a
// number with the program's decimal separator.
bool EsNumero(const QString &Texto);

// --- Spanish tax ids and names for the agency ---
// The control letter of a national identity number.
QString LetraNIF(int Numero);
// A personal tax id (eight digits and letter) or a foreign resident's one
// (X, Y or Z, seven digits and letter; W and N are checked as X is).
bool EsNIF(const QString &nif);
// Any Spanish tax id, personal or of an entity, as written by users: blanks,
// "-", "/" and "." are ignored, and an eight-character id gets a "0" in front.
bool EsCif(const QString &Cif);
// A name cleaned for the agency's files: upper case, no punctuation the
// agency refuses, no accents on the five vowels, single blanks.
QString ValidarNombre(const QString &NombreEmpresa);
// The digits of a text, in order.
QString SoloDigitos(const QString &Texto);
// A telephone as an agency's file takes it into a field of Largo
// characters: its digits, the first Largo of them ("963 45 67 89 10" in
// nine: "963456789").
QString TelefonoDigitos(const QString &Telefono, int Largo);

// --- Described fields and list queries ---
// The shared display handler of described fields (ds::Field::onGetText):
// the value formatted by the field's descriptor, or its hidden text.
void qvGetText(ds::Field &Sender, QString &Text, bool DisplayText);
// Checks that the count form of a list query runs on the session's
// connection; on failure reports it and ends the operation (silent abort).
bool ContarRegistrosQuery(TqvIBQuery &ConsultaOriginal);

// --- Printers ---
// The printer this process prints on: the one chosen last, else the
// system's default printer.
QString ImpresoraSeleccionadaProceso();
// Chooses the printer number PrinterNumber of the system's list for this
// process; false when there is no such printer.
bool SetDefaultPrinter(int PrinterNumber);
// The same, telling the user when the printer cannot be chosen.
void SeleccionarImpresoraPorDefecto(int Impresora);
// Which of the two routines above a caller uses: always SetDefaultPrinter.
bool EsWindowsNT();

// --- Settings, help and windows ---
// Kind of a stored setting.
enum TRegDataType { rdString, rdInteger };
// The key of the program's settings.
inline const QString ClaveRegistroPrograma = QStringLiteral("\\Software\\Quorvia\\Nubra7 SQL");
// Value Clave of key Path among the machine's settings: an integer value as
// int, a text as QString; NULL when missing.
QVariant LeerClaveRegistroWindows(const QString &Path, const QString &Clave);
// Where this system keeps key Path, for messages: the registry key on
// Windows, the settings file and its section elsewhere.
QString UbicacionClaveRegistro(const QString &Path);
// Writes the value of that kind; nothing happens when the key cannot be
// written.
void GuardarClaveRegistro(const QString &Path, const QString &Clave, const QVariant &Valor, TRegDataType Tipo);
// Opens the help page "Ayuda/<FicheroAyuda>" of the program folder in the
// desktop's browser; tells the user when it cannot.
void Ayuda(const QString &FicheroAyuda);
// Closes f, a window of the main window's container, and shows the one
// shown before it.
void IrAtras(QWidget *f);
// The file where a prepared report is copied for a while: private to this
// user and this run, the same name for the whole run.
QString FotocopiaTemporal();
// Hook of the list windows' "Menú de Ventanas" button: nothing to do.
void MenuVentanas();
