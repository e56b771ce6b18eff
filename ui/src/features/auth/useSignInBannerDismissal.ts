// The sign-in banner stays away once dismissed, across restarts.
import { useCallback, useState } from "react";
import { readStartingFlags, STORAGE_KEYS, writeFlag } from "@/shared/storage";

export function useSignInBannerDismissal() {
  const [signInBannerDismissed, setSignInBannerDismissed] = useState(() => readStartingFlags().signInBannerDismissed);
  const dismissSignInBanner = useCallback(() => {
    writeFlag(STORAGE_KEYS.signInBannerDismissed, true);
    setSignInBannerDismissed(true);
  }, []);
  return { signInBannerDismissed, dismissSignInBanner };
}
