// The game's class colours by its capitalised class token ("DEATHKNIGHT").
export const GAME_CLASS_COLORS: Record<string, string> = {
  WARRIOR: "#C69B6D",
  PALADIN: "#F48CBA",
  HUNTER: "#AAD372",
  ROGUE: "#FFF468",
  PRIEST: "#FFFFFF",
  DEATHKNIGHT: "#C41E3A",
  SHAMAN: "#0070DD",
  MAGE: "#3FC7EB",
  WARLOCK: "#8788EE",
  MONK: "#00FF98",
  DRUID: "#FF7C0A",
  DEMONHUNTER: "#A330C9",
  EVOKER: "#33937F",
};
export const UNKNOWN_CLASS_COLOR = "#888";
