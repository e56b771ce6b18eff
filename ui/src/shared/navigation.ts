// The frame's way to another view, for a feature that sends the player there (a config row to
// Configs, sign-ups to Recruit Scout); the frame keeps which view is on show.
import { createContext, useContext } from "react";
import type { ViewId } from "@/shared/viewId";

export type ShowView = (view: ViewId) => void;

export const ShowViewContext = createContext<ShowView | null>(null);

export function useShowView(): ShowView {
  const showView = useContext(ShowViewContext);
  if (!showView) throw new Error("useShowView must be used within a ShowViewContext.");
  return showView;
}
