# Every third-party library the project links, found once here.
find_package(glm REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(spdlog CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(Threads REQUIRED)
# Module mode on purpose: the config file that libbullet-dev ships names libraries and folders that do not exist.
# The module finds the single-precision libraries, the ones whose ABI the headers describe without extra defines.
find_package(Bullet MODULE REQUIRED)
