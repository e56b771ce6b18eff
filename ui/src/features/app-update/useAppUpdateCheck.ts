// Asks for a newer release after the first frame and then every hour; the banner offers it until dismissed.
import { useCallback, useEffect, useState } from "react";
import { afterNextPaint } from "@/shared/firstFrame";
import { ipcApi } from "@/native/ipcApi";
import type { AppUpdateStatus } from "@/native/records";

const UPDATE_CHECK_INTERVAL_MS = 60 * 60 * 1000;

export function useAppUpdateCheck() {
  const [updateStatus, setUpdateStatus] = useState<AppUpdateStatus | null>(null);
  const [dismissedUpdateVersion, setDismissedUpdateVersion] = useState<string | null>(null);

  const checkForUpdate = useCallback(async () => {
    try {
      setUpdateStatus(await ipcApi.checkAppUpdate());
    } catch {
      // The previous status stays.
    }
  }, []);

  useEffect(() => {
    const cancelFirst = afterNextPaint(() => void checkForUpdate());
    const timer = window.setInterval(() => void checkForUpdate(), UPDATE_CHECK_INTERVAL_MS);
    return () => {
      cancelFirst();
      window.clearInterval(timer);
    };
  }, [checkForUpdate]);

  const offeredVersion = updateStatus?.updateAvailable ? updateStatus.latest?.version : undefined;
  const updateBannerVersion =
    offeredVersion !== undefined && offeredVersion !== dismissedUpdateVersion ? offeredVersion : null;
  const dismissUpdateBanner = useCallback(() => setDismissedUpdateVersion(offeredVersion ?? null), [offeredVersion]);

  return { checkForUpdate, updateBannerVersion, dismissUpdateBanner };
}
