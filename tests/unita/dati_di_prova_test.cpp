// The test data reader: a missing or empty file is named in the error, so no
// test runs on zero positions.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "comune/dati.h"

TEST(DatiDiProva, MissingOrEmptyFileIsNamedInTheError) {
    try {
        righe_dati("perft/no_such_suite.epd");
        FAIL() << "no error for a missing file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("missing or unreadable: "), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("perft/no_such_suite.epd"), std::string::npos) << e.what();
    }
    char nome[] = "/tmp/zolvane_vuoto_XXXXXX";
    int fd = mkstemp(nome);
    ASSERT_GE(fd, 0);
    close(fd);
    try {
        righe_file(nome);
        FAIL() << "no error for an empty file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("is empty: "), std::string::npos) << e.what();
    }
    unlink(nome);
}
