// The channels the native side pushes events on (EventSink::emit).
export const UPDATE_PROGRESS_CHANNEL = "app-update://progress";
export const COACH_ACTIVITY_CHANNEL = "coach://activity";
export const COACH_FINDING_CHANNEL = "coach://finding";
