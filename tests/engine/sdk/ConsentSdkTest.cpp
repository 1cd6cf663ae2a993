/*
 * Exercises the consent flow in the order a game runs it: update the status, load a form if
 * consent is required, show it, and wait for the player to dismiss it. The state lives in the
 * ConsentSdk singleton, where the cases also script the requirement and the errors. Each answer
 * comes through a callback on a later frame, with an empty error meaning success.
 */
#include "engine/sdk/ConsentSdk.h"

#include "tests/support/EngineTest.h"

namespace {

using engine::ConsentForm;
using engine::ConsentSdk;
using engine::ConsentStatus;

class ConsentSdkTest : public testsupport::EngineTest {
protected:
    // Runs one update to its end. An empty result means success; the callback writes to a local,
    // so the frame has to pass before the return.
    std::optional<engine::FormError> Update() {
        std::optional<engine::FormError> error;
        ConsentSdk::Get().Update(engine::ConsentRequestParameters{},
                                 [&](std::optional<engine::FormError> e) { error = e; });
        Frames(1);
        return error;
    }
    // Drops the error, so a failed load is seen only as a null form.
    std::shared_ptr<ConsentForm> LoadForm() {
        std::shared_ptr<ConsentForm> form;
        ConsentForm::Load(
            [&](std::shared_ptr<ConsentForm> f, std::optional<engine::FormError>) { form = f; });
        Frames(1);
        return form;
    }
};

TEST_F(ConsentSdkTest, TheUpdateReportsWhetherConsentIsRequired) {
    EXPECT_EQ(ConsentSdk::Get().consentStatus(), ConsentStatus::Unknown);
    EXPECT_FALSE(Update());
    EXPECT_EQ(ConsentSdk::Get().consentStatus(), ConsentStatus::NotRequired);
    EXPECT_FALSE(ConsentSdk::Get().IsConsentFormAvailable());

    // The requirement takes effect with the next Update, which moves the status to Required and
    // makes a form available.
    ConsentSdk::Get().ReportConsentRequired(true);
    EXPECT_FALSE(Update());
    EXPECT_EQ(ConsentSdk::Get().consentStatus(), ConsentStatus::Required);
    EXPECT_TRUE(ConsentSdk::Get().IsConsentFormAvailable());

    ConsentSdk::Get().QueueUpdateError({1, "offline"});
    auto error = Update();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "offline");
}

TEST_F(ConsentSdkTest, AShownFormWaitsForThePlayerAndRecordsTheConsent) {
    ConsentSdk::Get().ReportConsentRequired(true);
    Update();
    auto form = LoadForm();
    ASSERT_TRUE(form);
    int dismissed = 0;
    form->Show([&](std::optional<engine::FormError> e) {
        EXPECT_FALSE(e);
        ++dismissed;
    });
    // The form stays open however many frames pass; its callback waits for Dismiss, which stands
    // in for the player's answer.
    Frames(2);
    EXPECT_TRUE(ConsentSdk::Get().formShowing());
    EXPECT_EQ(dismissed, 0);
    ConsentSdk::Get().Dismiss(true);
    Frames(1);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(ConsentSdk::Get().consentStatus(), ConsentStatus::Obtained);
    // The requirement is still reported as true, yet this update must not turn Obtained back into
    // Required, or the player would be asked again.
    Update();
    EXPECT_EQ(ConsentSdk::Get().consentStatus(), ConsentStatus::Obtained) << "consent once given stays given";
}

TEST_F(ConsentSdkTest, ScriptedFormErrorsReachTheirCallbacks) {
    ConsentSdk::Get().QueueFormLoadError({2, "no form"});
    std::optional<engine::FormError> loadError;
    ConsentForm::Load([&](std::shared_ptr<ConsentForm> f, std::optional<engine::FormError> e) {
        EXPECT_FALSE(f);
        loadError = e;
    });
    Frames(1);
    ASSERT_TRUE(loadError);
    EXPECT_EQ(loadError->message, "no form");

    // The queued error applied to one load, so this one yields a form. The show error is queued
    // separately and arrives through the callback of Show.
    auto form = LoadForm();
    ConsentSdk::Get().QueueShowError({3, "cannot show"});
    std::optional<engine::FormError> showError;
    form->Show([&](std::optional<engine::FormError> e) { showError = e; });
    Frames(1);
    ASSERT_TRUE(showError);
    EXPECT_EQ(showError->message, "cannot show");
}

}  // namespace
