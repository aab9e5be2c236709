# The game's areas, lowest first. A file belongs to the area whose folder holds it (the longest
# match: "ui/common" before "ui"), and it may include the engine, its own area and the areas
# listed before its own, never one listed after. A rule that must reach a higher area goes
# through a seam the higher area fills: a table of functions (the start-up chain's steps, the
# match screen, the announcer, vibration) or an event it listens to.
#
#   boot         start-up objects, the scene switcher, the remote configuration, scripts
#   platform     the host switch, storage, sound, the host adapters and their kits
#   data         the settings tables, the saved record, the leaderboard
#   match/round  the round record: the fighters of a round and its phase
#   progression  coins, roles, skills, divisions, check-in, the round-end settlement
#   ui/common    the shared widgets, the message pop-up and the static resources
#   match        round setup, the referee, damage and kills, the event hub
#   combat       everything that fights in the arena
#   ui/match     the matching screen, the in-match HUD, the end panel
#   ui/menu      the main menu's panels
#   aids         development aids and the command line that selects them
set(GAME_AREAS boot platform data match/round progression ui/common match combat ui/match ui/menu aids)
