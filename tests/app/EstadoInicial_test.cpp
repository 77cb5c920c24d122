// Tests of one program share a process: what one test leaves behind must not
// reach the next.
#include "support/EstadoInicial.h"

#include "app/Principal.h"
#include "app/Varios.h"
#include "platform/system/DecimalSeparator.h"
#include "platform/system/Places.h"
#include "platform/system/Termination.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// What a test that starts the program and ends it leaves behind.
void dejarComoUnArranqueTerminado()
{
    UsuarioActivo = 7;
    Decimales = 3;
    Ejercicio_0 = QStringLiteral("2016");
    places::setProgramFolder(QStringLiteral("/nowhere"));
    decimals::setSeparator(QLatin1Char('.'));
    termination::requestTermination(2);
    // The quit it asked for runs in the test's own event processing.
    QApplication::processEvents();
}

TEST(EstadoInicial, TheNextTestStartsAsTheProgramStartsAndItsEventLoopsRun)
{
    dejarComoUnArranqueTerminado();
    {
        // Without the listener, a loop started now returns at once.
        QEventLoop bucle;
        QTimer::singleShot(0, &bucle, [&bucle] { bucle.exit(5); });
        EXPECT_EQ(bucle.exec(), -1);
    }

    auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    EstadoInicial estado;
    QDialog abierta;
    abierta.show();
    estado.OnTestEnd(*info);
    EXPECT_FALSE(abierta.isVisible());
    estado.OnTestStart(*info);

    EXPECT_EQ(UsuarioActivo, 0);
    EXPECT_EQ(Decimales, 2);
    EXPECT_TRUE(Ejercicio_0.isEmpty());
    EXPECT_EQ(places::programFolder(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    EXPECT_EQ(decimals::separator(), QLatin1Char(','));
    EXPECT_FALSE(termination::terminationRequested());
    QEventLoop bucle;
    QTimer::singleShot(0, &bucle, [&bucle] { bucle.exit(5); });
    EXPECT_EQ(bucle.exec(), 5);
}

} // namespace
