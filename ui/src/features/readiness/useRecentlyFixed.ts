// Rows just fixed, each marked for a moment so the list can show it.
import { useCallback, useState } from "react";

const RECENTLY_FIXED_MS = 1600;

export function useRecentlyFixed() {
  const [recentlyFixed, setRecentlyFixed] = useState<string[]>([]);

  const markRecentlyFixed = useCallback((id: string) => {
    setRecentlyFixed((current) => (current.includes(id) ? current : [...current, id]));
    window.setTimeout(() => setRecentlyFixed((current) => current.filter((other) => other !== id)), RECENTLY_FIXED_MS);
  }, []);

  return { recentlyFixed, markRecentlyFixed };
}
