// Each figure row of the Analysis tab names its unit; a humidity channel has no degree-minutes
// and no MKT.
#include "core/analysis/FigureUnits.h"
#include "core/analysis/AnalysisText.h"

#include <gtest/gtest.h>

using namespace korvalo::analysis;

namespace {

// Each case names its row by label, and the test turns the label into the row index that
// figureUnit takes. shownUnit is the unit passed in and unit is the one expected back. An empty
// unit has two meanings that applies tells apart: "Excursions above" expects "" with true, as a
// row without a unit, while "MKT" on %RH expects "" with false, as a figure the channel does not
// have.
struct UnitCase {
    const char* row;
    const char* shownUnit;
    bool temperature;
    const char* unit;
    bool applies;
};

class FigureUnitsTest : public ::testing::TestWithParam<UnitCase> {};

TEST_P(FigureUnitsTest, RowHasItsUnit) {
    const UnitCase& c = GetParam();
    // indexOf gives -1 for a label not in the list. The assertion must stop the test there,
    // because figureUnit also answers for -1, with applies true, and a misspelt label could pass
    // for a row without a unit.
    const int row = static_cast<int>(figureRowLabels().indexOf(QString::fromUtf8(c.row)));
    ASSERT_GE(row, 0) << c.row;
    const FigureUnit unit = figureUnit(row, QString::fromUtf8(c.shownUnit), c.temperature);
    EXPECT_EQ(unit.unit, QString::fromUtf8(c.unit));
    EXPECT_EQ(unit.applies, c.applies);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FigureUnitsTest,
    ::testing::Values(UnitCase{"High limit", "°C", true, "°C", true},
                      UnitCase{"Average", "°F", true, "°F", true},
                      UnitCase{"Max.", "%RH", false, "%RH", true},
                      UnitCase{"Time above", "%RH", false, "h:mm:ss", true},
                      UnitCase{"Share below", "°C", true, "%", true},
                      UnitCase{"Excursions above", "°C", true, "", true},
                      UnitCase{"Longest excursion", "°C", true, "", true},
                      UnitCase{"Degree-minutes above", "°C", true, "°C·min", true},
                      UnitCase{"Degree-minutes below", "°F", true, "°F·min", true},
                      UnitCase{"Degree-minutes above", "%RH", false, "", false},
                      UnitCase{"MKT", "°C", true, "°C", true},
                      UnitCase{"MKT", "%RH", false, "", false}));

TEST(FigureUnitsEdgeTest, EveryRowHasAKindAndNoneBeyond) {
    const int rows = static_cast<int>(figureRowLabels().size());
    EXPECT_EQ(figureUnit(rows - 1, QStringLiteral("°C"), true).unit, "°C"); // the MKT, last
    // rows is one past the last index, so this probes the first row number that has no label.
    EXPECT_TRUE(figureUnit(rows, QStringLiteral("°C"), true).unit.isEmpty());
    EXPECT_TRUE(figureUnit(-1, QStringLiteral("°C"), true).applies);
    EXPECT_EQ(notApplicableText(), "\u2014");
}

} // namespace
