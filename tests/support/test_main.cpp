#include "AvisosLegibles.h"
#include "EstadoInicial.h"

#include "platform/dataset/UnsavedChanges.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Widget tests run without a display unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new EstadoInicial);
    // Every notice a test shows names what the user sees, in Spanish.
    ::testing::UnitTest::GetInstance()->listeners().Append(new AvisosLegibles);
    // Typed changes closed, reopened or refreshed past the leave routine and
    // a cancel are a fault of the window that did it: the test fails.
    ds::setUnsavedChangesHandler([](const QString &dataSet, const QString &operation) {
        ADD_FAILURE() << "Typed changes of " << dataSet.toStdString() << " went by " << operation.toStdString()
                      << " without being stored or cancelled";
    });
    return RUN_ALL_TESTS();
}
