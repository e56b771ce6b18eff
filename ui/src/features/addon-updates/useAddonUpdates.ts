import { useCallback, useEffect, useRef, useState } from "react";
import { errorText } from "@/native/bridge";
import { ipcApi } from "@/native/ipcApi";
import type { AddonUpdateCheck } from "@/native/records";

export const SELECT_FOLDER_BEFORE_UPDATE = "Select your WoW _retail_ folder before updating addons.";

// What the card shows when the check itself was refused.
export function failedAddonCheck(error: string): AddonUpdateCheck {
  return {
    addons: [],
    pendingCount: 0,
    warnings: [error],
    checkedAt: new Date().toISOString(),
  };
}

// The add-on updates card's state: the last check and whether a check or an update runs. The
// check runs when first shown and again whenever the folder text changes.
export function useAddonUpdates(wowPath: string, setStatus: (text: string) => void) {
  const [check, setCheck] = useState<AddonUpdateCheck | null>(null);
  const [busy, setBusy] = useState(false);
  // Only the latest check may store its answer, so a slow answer for an old folder never wins.
  const latest = useRef(0);

  const refresh = useCallback(async () => {
    const ticket = ++latest.current;
    setBusy(true);
    try {
      const answer = await ipcApi.checkQmwAddonUpdates(wowPath || undefined);
      if (ticket === latest.current) setCheck(answer);
    } catch (error) {
      if (ticket === latest.current) setCheck(failedAddonCheck(errorText(error)));
    } finally {
      if (ticket === latest.current) setBusy(false);
    }
  }, [wowPath]);

  useEffect(() => {
    // eslint-disable-next-line react-hooks/set-state-in-effect -- each new folder text starts a check, shown busy as it starts
    void refresh();
  }, [refresh]);

  const update = useCallback(async () => {
    if (!wowPath) {
      setStatus(SELECT_FOLDER_BEFORE_UPDATE);
      return;
    }
    setBusy(true);
    try {
      const result = await ipcApi.updateQmwAddons(wowPath);
      setStatus(result.message);
      await refresh();
    } catch (error) {
      setStatus(errorText(error));
    } finally {
      setBusy(false);
    }
  }, [wowPath, refresh, setStatus]);

  return { check, busy, refresh, update };
}
