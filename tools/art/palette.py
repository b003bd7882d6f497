"""The one palette of our art: every colour the art scripts call by name, so a shade is changed in one
place. Near twins (RED and RED_WARM, GOLD_DARK and GOLD_DARK_WARM, ...) are the slightly different
shades different screens were drawn with; they stay apart so that no committed picture changes, and a
new picture should take the plain name of its family."""

# The dark outline round every shape.
OUTLINE = "#1b1035"

# ---- night skies, panels and stone ----
NIGHT = "#1d1442"
NAVY = "#2a1d5c"
INDIGO = "#3f2f86"
VIOLET = "#6a58c4"
MOON = "#fff3c4"
STONE = "#4a3d8f"
STONE_LIGHT = "#6a5bb5"
LOCKED = "#403a55"
LOCKED_LIGHT = "#5a5470"
GREY = "#6d6784"
GREY_LIGHT = "#a9a4bd"
STEEL = "#c9d3e0"
STEEL_DARK = "#7d8aa0"

# ---- gold: the screens' coins and stars; the level's deeper amber ----
GOLD = "#ffd23c"
GOLD_LIGHT = "#fff1a8"
GOLD_MID = "#d89a1c"
GOLD_DARK = "#c9961c"
GOLD_DARK_WARM = "#c8901e"
AMBER = "#f4b41a"
AMBER_LIGHT = "#ffe27a"
AMBER_DARK = "#b87a0a"

# ---- lantern light and fire ----
GLOW = "#ffb347"
GLOW_HOT = "#ffe08a"
FIRE = "#ff7a1a"
FIRE_RED = "#e8432a"
LANTERN = "#ff9a3c"
ORANGE = "#e2631b"
ORANGE_LIGHT = "#f5892f"

# ---- gems ----
GEM = "#2fe0b5"
GEM_LIGHT = "#a8fff0"
GEM_DARK = "#138a78"
GEM_PALE = "#3fe0c0"
GEM_PALE_LIGHT = "#b8fff0"
CYAN = "#3fd8b0"

# ---- danger, rage and the red buttons ----
DANGER = "#e03a3a"
DANGER_VIVID = "#e02a2a"
RED = "#e0303a"
RED_LIGHT = "#ff8a7a"
RED_WARM = "#e0322a"
RED_DEEP = "#d8342c"
RED_DEEP_SOFT = "#d8372f"

# ---- green and the social login's blue ----
GREEN = "#3fbf5a"
GREEN_LIGHT = "#9cf2ac"
GREEN_COOL = "#3fb56b"
SOCIAL = "#3b5bb5"
SOCIAL_LIGHT = "#7f9be8"

# ---- paper ----
PAPER = "#f3e2b4"
PAPER_DARK = "#d8c08a"
PAPER_DARK_WARM = "#dcbf86"
PAPER_PALE = "#f2e3c2"  # the level's scrolls
PAPER_PALE_DARK = "#d2bd92"

# ---- wood ----
WOOD = "#8a5a32"  # the level's crates and hourglasses
WOOD_LIGHT = "#b07a48"
WOOD_DARK = "#5e3a1e"
WOOD_WARM = "#8a5a2b"  # the store's board
WOOD_WARM_LIGHT = "#b07a42"
WOOD_WARM_DARK = "#5e3b1a"
MAHOGANY = "#8a4f24"  # the menus' and story's shelves and chests
MAHOGANY_LIGHT = "#a9652f"
MAHOGANY_PALE = "#b06a34"
PINE = "#b07a3c"  # the level select's landings and divider
PINE_LIGHT = "#d9a35c"

# ---- the ninja ----
SUIT = "#14121f"
SUIT_BACK = "#0b0a12"
SUIT_LIGHT = "#2e2a46"
SCARF = "#d7263d"
SCARF_DARK = "#9c1428"
EYE = "#ffffff"
EYE_BAND = "#2b2840"
RIM = "#b8c4ff"  # the moonlit rim round the whole figure
