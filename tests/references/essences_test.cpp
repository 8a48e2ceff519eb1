// "Сущность годов": the 144 essences in circle order, and the moment left as it was.
#include <gtest/gtest.h>

#include "ReadBack.h"
#include "ReferenceDocuments.h"
#include "InterpretationTables.h"

namespace {

TEST(SummerEssences, AllSummersInOrderAndTheMomentRestored) {
  const TSlavDateTime saved = CurrentMoment;
  CurrentMoment = ComputeMoment(2000, 1, 1, 12, 0, 0, false, u"ИВАН");
  const TSlavDateTime before = CurrentMoment;

  PlainReport report;
  WriteSummerEssences(report.rich);
  EXPECT_EQ(CurrentMoment, before);

  const std::vector<RichParagraph> p = report.rich.Paragraphs();
  ASSERT_EQ(p.size(), 288u);
  for (int k = 1; k <= 144; ++k) {
    SCOPED_TRACE(k);
    const RichParagraph& heading = p[static_cast<size_t>(2 * (k - 1))];
    const RichParagraph& body = p[static_cast<size_t>(2 * k - 1)];
    EXPECT_EQ(heading.text, QString::number(k) + u' ' + SummerEssenceName(k));
    EXPECT_EQ(heading.textStyle, 2);
    EXPECT_EQ(heading.paraStyle, 1);
    EXPECT_EQ(body.text, SummerEssenceText(k));
    EXPECT_EQ(body.paraStyle, 0);
  }
  EXPECT_EQ(p.front().text, QStringLiteral("1 Земной Путь"));
  EXPECT_EQ(p[286].text, QStringLiteral("144 Священный Храм Бога (Капище РОДА)"));

  // The document does not depend on the moment it was written at.
  CurrentMoment = ComputeMoment(1985, 5, 7, 14, 30, 15, true, u"");
  PlainReport again;
  WriteSummerEssences(again.rich);
  EXPECT_EQ(Snapshot(again.rich), Snapshot(report.rich));
  CurrentMoment = saved;
}

}  // namespace
