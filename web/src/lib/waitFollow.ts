// The assistant's wait tour keeps the follow-ups it promised per user; signing out forgets them,
// so the next account on this computer never gets another one's recap or client name.
export const waitFollowKey = (userId: string) => `vantor:vaxo-wait-follow:${userId}`;
