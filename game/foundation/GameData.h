// What the menu decided for the next race: mode, duel stakes and fee, objective text, the
// return-to-duel flag and the two car indices. Memory values last for the process (one engine);
// the car indices are saved, at the end of the frame they were written in.
#pragma once

#include <string>

#include "game/foundation/SaveKeys.h"

class GameData {
public:
    enum class GameMode { NONE = 0, CAREER = 1, PVP = 2 };
    enum class PVPMode { HIGHSTAKE = 0, RISKTAKER = 1, BIGGAMBIT = 2, RIDEORDIE = 3, NONE = 4 };

    static constexpr const char* kSelectedCarKey = SaveKeys::kSelectedCar;
    static constexpr const char* kGarageCarKey = SaveKeys::kGarageCar;

    // ---- memory ------------------------------------------------------------------------------
    static const std::string& ObjectiveText();
    static void SetObjectiveText(std::string text);
    static GameMode SelectedGameMode();
    static void SetSelectedGameMode(GameMode mode);
    // The stake card chosen last; nothing reads it back.
    static void SetSelectedPVPMode(PVPMode mode);
    static int EntryFeeAmount();
    static void SetEntryFeeAmount(int fee);
    static bool BringUserToPVPMode();
    static void SetBringUserToPVPMode(bool value);

    // ---- saved -------------------------------------------------------------------------------
    // The car to race. A stored index outside the loaded car list reads as 0 (logged once a run).
    static int SelectedPlayerCarIndex();
    static void SetSelectedPlayerCarIndex(int index);
    // The car last picked in the garage (the car of a trial drive); checked like the above.
    static int GarageSelectedPlayerCarIndex();
    static void SetGarageSelectedPlayerCarIndex(int index);

    // Stores an integer under any key, saved at the end of the frame.
    static void SaveInt(const std::string& key, int value);
};
