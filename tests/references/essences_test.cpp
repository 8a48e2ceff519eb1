// "Сущность годов": the 144 essences in circle order.
#include <gtest/gtest.h>

#include "read_back.h"
#include "ReferenceDocuments.h"
#include "InterpretationTables.h"

namespace {

TEST(SummerEssences, AllSummersInOrder) {
  PlainReport report;
  WriteSummerEssences(report.rich);

  const std::vector<RichParagraph> p = report.rich.Paragraphs();
  // Each of the 144 summers contributes a heading paragraph followed by a body paragraph, so 144 ×
  // 2 = 288.
  ASSERT_EQ(p.size(), 288u);
  for (int k = 1; k <= 144; ++k) {
    SCOPED_TRACE(k);
    // Summer k's heading sits at index 2(k−1) and its body at 2k−1. For example, k = 1 gives 0 and
    // 1, and k = 144 gives 286 and 287.
    const RichParagraph& heading = p[static_cast<size_t>(2 * (k - 1))];
    const RichParagraph& body = p[static_cast<size_t>(2 * k - 1)];
    EXPECT_EQ(heading.text, QString::number(k) + u' ' + SummerEssenceName(k));
    EXPECT_EQ(heading.textStyle, 2);
    EXPECT_EQ(heading.paraStyle, 1);
    EXPECT_EQ(body.text, SummerEssenceText(k));
    EXPECT_EQ(body.paraStyle, 0);
  }
  EXPECT_EQ(p.front().text, QStringLiteral("1 Земной Путь"));
  // Index 286 is the heading of the last summer, k = 144.
  EXPECT_EQ(p[286].text, QStringLiteral("144 Священный Храм Бога (Капище РОДА)"));
}

}  // namespace
