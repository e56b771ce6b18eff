// The path shown where no game folder is known yet: the usual place under a Wine prefix.
export const EXAMPLE_RETAIL_PATH = "~/.wine/drive_c/Program Files (x86)/World of Warcraft/_retail_";
