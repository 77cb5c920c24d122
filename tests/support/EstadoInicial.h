#pragma once

#include <gtest/gtest.h>

// Several tests share one process (CTest runs each test program in a few
// shares). This listener gives every test the state the program starts with:
// before each test the program's globals, the places, the decimal separator,
// the write-failure switch, the termination request and the application's
// event loop are as at start-up; after it, no window the test left shown
// stays shown for the next one.
class EstadoInicial : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo &) override;
    void OnTestEnd(const ::testing::TestInfo &) override;
};
