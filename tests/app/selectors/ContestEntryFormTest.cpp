// The contest dialogs' reading of the look-up reply and the entry's checks,
// apart from any dialog.
#include <gtest/gtest.h>

#include "selectors/ContestEntryForm.h"

namespace {

using Lookup = ContestEntryForm::Lookup;

TEST(ContestEntryFormTest, TheReplyIsARefusalAContestOrAServerError) {
  struct Case {
    const char* reply;
    Lookup lookup;
    const char* refusal;
    const char* description;
    bool accepts;
  };
  // A text or number as error refuses the entry and wins over a description, which is then left
  // empty; the number 0 becomes "0". An object as error is passed over and the description
  // decides. Only "0" and false close the entries, while "00" and an empty text leave them open. A
  // description that is a list, or a reply that is no complete JSON object, counts as a server
  // error.
  const Case cases[] = {
      {R"({"error":"Ended"})", Lookup::Refused, "Ended", "", true},
      {R"({"error":"Ended","description":"Sea"})", Lookup::Refused, "Ended", "", true},
      {R"({"error":{"text":"x"},"description":"Sea"})", Lookup::Found, "", "Sea", true},
      {R"({"error":0})", Lookup::Refused, "0", "", true},
      {R"({"description":"Sea"})", Lookup::Found, "", "Sea", true},
      {R"({"description":"Sea","can_entry":"0"})", Lookup::Found, "", "Sea", false},
      {R"({"description":"Sea","can_entry":false})", Lookup::Found, "", "Sea", false},
      {R"({"description":"Sea","can_entry":"00"})", Lookup::Found, "", "Sea", true},
      {R"({"description":"Sea","can_entry":""})", Lookup::Found, "", "Sea", true},
      {R"({"description":["Sea"]})", Lookup::ServerError, "", "", true},
      {R"({"description":null})", Lookup::Found, "", "", true},
      {"", Lookup::ServerError, "", "", true},
      {"Bad gateway", Lookup::ServerError, "", "", true},
      {R"("description")", Lookup::ServerError, "", "", true},
      {R"({"description":"Sea")", Lookup::ServerError, "", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    const ContestEntryForm form = ContestEntryForm::fromReplyText(c.reply);
    EXPECT_EQ(form.lookup, c.lookup);
    EXPECT_EQ(form.refusal, c.refusal);
    EXPECT_EQ(form.description, c.description);
    EXPECT_EQ(form.acceptsEntries, c.accepts);
  }
}

TEST(ContestEntryFormTest, AnEarlierEntryFillsTheForm) {
  const ContestEntryForm form = ContestEntryForm::fromReplyText(
      R"({"description":"Sea","email":"a@b.c","full_name":"Rin","responsible_name":"Sato","school":"West",)"
      R"("grade":"2","division":"1"})");
  EXPECT_EQ(form.email, "a@b.c");
  EXPECT_EQ(form.fullName, "Rin");
  EXPECT_EQ(form.responsibleName, "Sato");
  EXPECT_EQ(form.school, "West");
  // Grade and division arrive as texts in this reply and are kept as numbers.
  EXPECT_EQ(form.grade, 2);
  EXPECT_EQ(form.division, 1);

  struct Case {
    const char* members;
    int grade;
    int division;
  };
  // Grades are held within 1 to 6 and divisions within 0 to 1, so "9" becomes 6 and "-1" becomes
  // 0. A grade that cannot be read, like "two", ends at 1, a missing division at 0, and 6.7 loses
  // its fraction. The long number is beyond a 32-bit int and must still end at 6 and not wrap
  // round.
  const Case clamps[] = {{R"("grade":"9","division":"5")", 6, 1}, {R"("grade":"0","division":"-1")", 1, 0},
                         {R"("grade":"two")", 1, 0},               {R"("grade":6.7,"division":1)", 6, 1},
                         {R"("grade":"99999999999999")", 6, 0}};
  for (const Case& c : clamps) {
    SCOPED_TRACE(c.members);
    const ContestEntryForm clamped =
        ContestEntryForm::fromReplyText(std::string(R"({"description":"Sea",)") + c.members + "}");
    EXPECT_EQ(clamped.grade, c.grade);
    EXPECT_EQ(clamped.division, c.division);
    EXPECT_EQ(clamped.email, "");
  }
}

TEST(ContestEntryFormTest, EmailAddresses) {
  struct Case {
    const char* address;
    bool valid;
  };
  // The domain needs a dot with something on both sides of it, and "+" is accepted only before the
  // "@". The whole text has to match, so a trailing blank or a second "@" is enough to fail.
  const Case cases[] = {
      {"rin@school.example", true},
      {"r.i_n+sea-1@school-1.example.jp", true},
      {"_@a_b.c-d", true},
      {"rin@localhost", false},
      {"rin@school.", false},
      {"rin@.example", false},
      {"rin@school..example", false},
      {"@school.example", false},
      {"rin", false},
      {"rin @school.example", false},
      {"rin@school.example ", false},
      {"rin@school@example.jp", false},
      {"rïn@school.example", false},
      {"rin@sch+ool.example", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(ContestEntryForm::isValidEmail(c.address), c.valid);
  }
}

TEST(ContestEntryFormTest, TheFirstProblemIsNamedInTheOrderOfTheForm) {
  struct Case {
    const char* email;
    const char* fullName;
    const char* responsible;
    const char* division;
    const char* problem;
  };
  // Empty fields are reported before a malformed address: "bad" is passed over until all four
  // fields are filled, and only then named. Division "0" counts as filled.
  const Case cases[] = {
      {"", "", "", "", "Email is empty."},
      {"bad", "", "", "", "Full name is empty."},
      {"bad", "Rin", "", "", "Responsible name is empty."},
      {"bad", "Rin", "Sato", "", "Division is empty."},
      {"bad", "Rin", "Sato", "0", "Email is not valid."},
      {"a@b.c", "Rin", "Sato", "1", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.email);
    const char* problem = ContestEntryForm::firstProblem(c.email, c.fullName, c.responsible, c.division);
    // A null result means that the form can be sent, so it is told apart from a message before any
    // text is compared.
    if (c.problem == nullptr) {
      EXPECT_EQ(problem, nullptr);
    } else {
      ASSERT_NE(problem, nullptr);
      EXPECT_STREQ(problem, c.problem);
    }
  }
}

}  // namespace
