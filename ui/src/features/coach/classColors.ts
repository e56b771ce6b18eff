// Class colours of the game, looked up by the lower-cased class name.
const CLASS_COLORS: Record<string, string> = {
  warrior: "#C69B6D",
  paladin: "#F48CBA",
  hunter: "#AAD372",
  rogue: "#FFF468",
  priest: "#FFFFFF",
  shaman: "#0070DD",
  warlock: "#8788EE",
  monk: "#00FF98",
  druid: "#FF7C0A",
  demonhunter: "#A330C9",
  evoker: "#33937F",
  deathknight: "#C41E3A",
  mage: "#3FC7EB",
};

export function classColor(className: string | undefined): string | undefined {
  return className === undefined ? undefined : CLASS_COLORS[className.toLowerCase()];
}
