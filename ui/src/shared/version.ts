// The same version as the native side's compiled configuration.
export const APP_VERSION = "0.3.5";
