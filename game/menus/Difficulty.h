// How hard a career level is for the car that will race it.
#pragma once

enum class Difficulty { Easy = 0, Medium = 1, Hard = 2 };
