#pragma once

#include <gtest/gtest.h>

// Fails the test that showed a notice naming an internal dataset or column,
// or carrying a line of the engine in English (see AvisosMostrados). The
// notices are collected as the scripted dialogs answer them.
class AvisosLegibles : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo &) override;
    void OnTestEnd(const ::testing::TestInfo &) override;
};
